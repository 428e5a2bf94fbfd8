#pragma once

#include "platform/protocols/boot_flow.h"

#include <span>

struct BOOT_FLOW_RECORD;
using BootFlowCallback = EFI_STATUS (*)(const BOOT_FLOW_RECORD& record);

// What one value of "BootFlow" asks of POST.
struct BOOT_FLOW_RECORD {
    struct Page {
        uint16_t formsetClass = 0; // 0: the flow has no page
        uint16_t formsetSubclass = 0;
        uint16_t formId = 0;
    };

    BOOT_FLOW flow = BOOT_FLOW_NORMAL;
    Page page{};
    EFI_STRING_ID messageId = 0;
    uint16_t messageSeconds = 0; // 0: the message stays
    bool openPage = false;
    bool useCallbackStatus = true; // otherwise the flow never leaves setup
    bool retryBoot = false;
    bool launchFallback = false;
    bool skipWait = false;
    BootFlowCallback callback = nullptr;
};

extern const std::span<BOOT_FLOW_RECORD> gBootFlowTable;

// The page that a boot flow has asked setup to show first; 0 when none has.
extern uint32_t gStartPageIndex;

// The option that the last Key#### hot key chose.
inline constexpr uint64_t NO_HOT_KEY_BOOT_OPTION = UINT64_MAX;
extern uint64_t gHotKeyBootOption;

// Ends a boot flow's message. Setup closes it when it starts.
extern EFI_EVENT gBootFlowMessageTimer;

// The "BootFlow" variable; BOOT_FLOW_NORMAL when it is missing. It lives for one start, so a copy that outlives a
// reset (an operating system's, or an older firmware's) is never acted on.
BOOT_FLOW ReadBootFlow();
EFI_STATUS WriteBootFlow(BOOT_FLOW flow);

// Null for a value without a row.
BOOT_FLOW_RECORD* FindBootFlowRecord(BOOT_FLOW flow);

// Does what the current flow wants before the boot. EFI_UNSUPPORTED: stay in setup. EFI_NOT_STARTED: do not wait.
EFI_STATUS RunBootFlowAction();

// Does what the current flow wants when nothing has booted. EFI_NOT_STARTED: try again.
EFI_STATUS RunBootFlowAfterBootFail();

// Requests setup at the record's page, when that page exists.
void OpenBootFlowPage(const BOOT_FLOW_RECORD& record);

// Announces boot-to-firmware support and turns such a request of the operating system into BOOT_FLOW_BOOT_TO_SETUP.
EFI_STATUS ApplyOsIndications();

// Handler of HOOK_DRIVER_ENTRY.
void HandleOsIndicationsAtEntry();
