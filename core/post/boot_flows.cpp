#include "core/post/boot_flows.h"

#include <array>

#include "core/boot/boot_launch.h"
#include "core/image/bmp_decoder.h"
#include "core/logo/image_drawing.h"
#include "core/post/consoles.h"
#include "core/post/post_state.h"
#include "core/security/passwords.h"
#include "core/setup_data/setup_data.h"
#include "core/text/post_message_window.h"
#include "core/text/text_screen.h"
#include "core/util/events.h"
#include "forms/text/popups/message_box_object.h"
#include "platform/debug.h"
#include "platform/protocol.h"
#include "platform/protocols/post_signals.h"
#include "platform/protocols/setup_variable.h"
#include "platform/uefi/console.h"
#include "platform/variables.h"

uint32_t gStartPageIndex = 0;
uint64_t gHotKeyBootOption = NO_HOT_KEY_BOOT_OPTION;
EFI_EVENT gBootFlowMessageTimer = nullptr;

namespace {

constexpr uint64_t OS_INDICATIONS_BOOT_TO_FIRMWARE = 0x1;
constexpr BOOT_FLOW_RECORD::Page MAIN_PAGE{.formsetClass = 1, .formId = 0x2714};

std::unique_ptr<MessageBoxObject> gBootFlowMessage;

EFI_STATUS ShowBootFlowBitmap(const BOOT_FLOW_RECORD&) {
    auto* bitmap = LocateProtocol<BOOT_FLOW_BITMAP_PROTOCOL>();
    if (bitmap == nullptr) {
        return EFI_NOT_FOUND;
    }
    ImagePlacement placement{IMAGE_ALIGN_CUSTOM};
    const uint8_t* file = nullptr;
    const EFI_STATUS status = bitmap->GetImage(bitmap, &placement.x, &placement.y, &file);
    if (EFI_ERROR(status)) {
        return status;
    }
    DecodedImage image;
    if (!EFI_ERROR(DecodeBmpImage(BmpFileAt(file), image))) {
        DrawAlignedImage(image, placement);
    }
    return bitmap->Continue(bitmap);
}

EFI_STATUS BootHotKeyOption(const BOOT_FLOW_RECORD&) {
    if (gHotKeyBootOption == NO_HOT_KEY_BOOT_OPTION) {
        return EFI_NOT_FOUND;
    }
    return BootByOptionNumber(static_cast<uint16_t>(gHotKeyBootOption));
}

EFI_STATUS RequestBootPopupEntry(const BOOT_FLOW_RECORD&) {
    const uint32_t passwords = GetPasswordState();
    const bool onlyUserPassword = passwords == PASSWORD_STATE_USER;
    if (onlyUserPassword || ((passwords & PASSWORD_STATE_USER) != 0 && gAccessLevel == ACCESS_LEVEL_USER)) {
        return EFI_SUCCESS;
    }
    const auto setup = ReadVariableAs<SETUP_VARIABLE>(SETUP_VARIABLE_NAME, SETUP_VARIABLE_GUID);
    if (!setup) {
        return EFI_NOT_FOUND;
    }
    if (setup->DisableBootMenuKey != 1) {
        gPostState = POST_STATE_BOOT_POPUP;
        gEnterSetupRequested = true;
    }
    return EFI_SUCCESS;
}

EFI_STATUS SetHandOffBootFlow(const BOOT_FLOW_RECORD&) {
    gBootFlow = BOOT_FLOW_HAND_OFF;
    return EFI_SUCCESS;
}

BOOT_FLOW_RECORD gRecords[] = {
    {.flow = BOOT_FLOW_NORMAL},
    {.flow = BOOT_FLOW_FLASH_UPDATE, .page = MAIN_PAGE, .openPage = true},
    {.flow = BOOT_FLOW_FLASH_UPDATE_2, .page = MAIN_PAGE, .openPage = true},
    {.flow = BOOT_FLOW_GOTO_PAGE_F00C,
     .page = {.formsetClass = 0xF00C, .formId = 1},
     .openPage = true,
     .useCallbackStatus = false,
     .launchFallback = true},
    {.flow = BOOT_FLOW_GOTO_PAGE_40,
     .page = {.formsetClass = 0x40, .formId = 1},
     .openPage = true,
     .launchFallback = true},
    {.flow = BOOT_FLOW_GOTO_PAGE_79,
     .page = {.formsetClass = 0x79, .formId = 1},
     .openPage = true,
     .launchFallback = true},
    {.flow = BOOT_FLOW_BOOT_TO_SETUP, .page = MAIN_PAGE, .openPage = true, .launchFallback = true},
    {.flow = BOOT_FLOW_SHOW_BITMAP, .callback = ShowBootFlowBitmap},
    {.flow = BOOT_FLOW_HOTKEY_BOOT, .callback = BootHotKeyOption},
    {.flow = BOOT_FLOW_BOOT_POPUP, .callback = RequestBootPopupEntry},
    {.flow = BOOT_FLOW_REGISTERED_KEY},
    {.flow = BOOT_FLOW_RETRY_BOOT, .retryBoot = true, .skipWait = true},
    {.flow = BOOT_FLOW_HAND_OFF, .launchFallback = true, .skipWait = true, .callback = SetHandOffBootFlow},
};

const BOOT_FLOW_RECORD* FindCurrentRecord() {
    const BOOT_FLOW tpmFlow =
        ReadVariableAs<BOOT_FLOW>(u"TPMBootFlow", TPM_BOOT_FLOW_VARIABLE_GUID).value_or(BOOT_FLOW_NORMAL);
    return FindBootFlowRecord(tpmFlow != BOOT_FLOW_NORMAL ? tpmFlow : ReadBootFlow());
}

void EFIAPI CloseBootFlowMessage(EFI_EVENT, void*) {
    CloseEventAndClear(gBootFlowMessageTimer);
    gBootFlowMessage.reset();
}

void ShowBootFlowMessage(const BOOT_FLOW_RECORD& record) {
    CloseBootFlowMessage(nullptr, nullptr);
    SetConsoleScreenMode(CONSOLE_SCREEN_TEXT);
    if (gST->ConOut == nullptr) {
        return;
    }
    gST->ConOut->Reset(gST->ConOut, false);
    if (const std::optional<TextModeSize> mode = QueryTextModeOrFallBack()) {
        gScreenColumns = std::min(mode->columns, SCREEN_MAX_COLUMNS);
        gScreenRows = std::min(mode->rows, SCREEN_MAX_ROWS);
    }
    ClearScreen();

    gBootFlowMessage = CreateTextObject<MessageBoxObject>();
    if (!gBootFlowMessage || EFI_ERROR(gBootFlowMessage->Open({.TitleId = 0, .TextId = record.messageId}, {}))) {
        gBootFlowMessage.reset();
        return;
    }
    gBootFlowMessage->Draw();
    if (record.messageSeconds != 0) {
        CreateTimerEvent(gBootFlowMessageTimer, CloseBootFlowMessage, nullptr, TimerRelative,
                         record.messageSeconds * TIMER_SECOND, TPL_CALLBACK);
    }
}

// "BootFlow" lives for one start. While a copy that outlives resets is stored, no flow of this start can be written.
void DeleteStoredBootFlow() {
    PoolBytes flow;
    uint32_t attributes = 0;
    if (EFI_ERROR(ReadVariable(BOOT_FLOW_VARIABLE_NAME, BOOT_FLOW_VARIABLE_GUID, flow, &attributes)) ||
        (attributes & EFI_VARIABLE_NON_VOLATILE) == 0) {
        return;
    }
    const EFI_STATUS status = DeleteVariable(BOOT_FLOW_VARIABLE_NAME, BOOT_FLOW_VARIABLE_GUID);
    if (EFI_ERROR(status)) {
        DebugPrint("Post: a BootFlow stored with attributes %X cannot be deleted: %r; it is left alone\n", attributes,
                   status);
    } else {
        DebugPrint("Post: a BootFlow stored with attributes %X is deleted\n", attributes);
    }
}

} // namespace

const std::span<BOOT_FLOW_RECORD> gBootFlowTable = gRecords;

BOOT_FLOW ReadBootFlow() {
    uint32_t attributes = 0;
    const std::optional<BOOT_FLOW> flow =
        ReadVariableAs<BOOT_FLOW>(BOOT_FLOW_VARIABLE_NAME, BOOT_FLOW_VARIABLE_GUID, &attributes);
    if (!flow || (attributes & EFI_VARIABLE_NON_VOLATILE) != 0) {
        return BOOT_FLOW_NORMAL;
    }
    return *flow;
}

EFI_STATUS WriteBootFlow(BOOT_FLOW flow) {
    return WriteVariable(BOOT_FLOW_VARIABLE_NAME, BOOT_FLOW_VARIABLE_GUID, VARIABLE_VOLATILE_BOOT, AsBytes(flow));
}

BOOT_FLOW_RECORD* FindBootFlowRecord(BOOT_FLOW flow) {
    for (BOOT_FLOW_RECORD& record : gBootFlowTable) {
        if (record.flow == flow) {
            return &record;
        }
    }
    return nullptr;
}

EFI_STATUS RunBootFlowAction() {
    const BOOT_FLOW_RECORD* record = FindCurrentRecord();
    if (record == nullptr) {
        return EFI_SUCCESS;
    }
    const EFI_STATUS status = record->callback != nullptr ? record->callback(*record) : EFI_SUCCESS;
    if (record->messageId != 0) {
        ShowBootFlowMessage(*record);
    }
    if (record->openPage && record->page.formsetClass != 0) {
        OpenBootFlowPage(*record);
    }
    if (record->skipWait) {
        gEnterSetupRequested = false;
        return EFI_NOT_STARTED;
    }
    return record->useCallbackStatus ? status : EFI_UNSUPPORTED;
}

EFI_STATUS RunBootFlowAfterBootFail() {
    const BOOT_FLOW_RECORD* record = FindCurrentRecord();
    if (record == nullptr) {
        return EFI_SUCCESS;
    }
    if (record->page.formsetClass != 0) {
        OpenBootFlowPage(*record);
        return EFI_NOT_STARTED;
    }
    if (record->launchFallback) {
        LaunchFileFromAnyFs(REMOVABLE_MEDIA_LOADER);
        SignalEventByProtocolInstall(BEFORE_SHELL_SIGNAL_GUID);
        LaunchFvFile(SHELL_FILE_GUID);
    }
    return record->retryBoot ? EFI_NOT_STARTED : EFI_UNSUPPORTED;
}

void OpenBootFlowPage(const BOOT_FLOW_RECORD& record) {
    for (uint32_t index = 0; index < GetPageCount(); ++index) {
        const SETUP_PAGE_RECORD& page = *FindPageRecord(index);
        const FORMSET_ID_RECORD* formset = FindFormsetIdRecord(page.FormsetIndex);
        if (formset != nullptr && formset->Class == record.page.formsetClass &&
            formset->Subclass == record.page.formsetSubclass && page.FormId == record.page.formId) {
            gEnterSetupRequested = true;
            gStartPageIndex = index;
            return;
        }
    }
}

EFI_STATUS ApplyOsIndications() {
    // Firmware that keeps this variable to itself refuses the write, and the request below is still meant for us.
    WriteVariable(u"OsIndicationsSupported", EFI_GLOBAL_VARIABLE_GUID, VARIABLE_VOLATILE_RUNTIME,
                  AsBytes(OS_INDICATIONS_BOOT_TO_FIRMWARE));

    constexpr char16_t NAME[] = u"OsIndications";
    if (!VariableExists(NAME, EFI_GLOBAL_VARIABLE_GUID)) {
        return WriteVariable(NAME, EFI_GLOBAL_VARIABLE_GUID, VARIABLE_STORED_RUNTIME, AsBytes(uint64_t{0}));
    }
    PoolBytes indications;
    uint32_t attributes = 0;
    EFI_STATUS status = ReadVariable(NAME, EFI_GLOBAL_VARIABLE_GUID, indications, &attributes);
    if (indications.empty() || (indications[0] & OS_INDICATIONS_BOOT_TO_FIRMWARE) == 0) {
        return status;
    }
    // The request is for one start: one that the firmware keeps would send every start into setup.
    indications[0] &= ~OS_INDICATIONS_BOOT_TO_FIRMWARE;
    status = WriteVariable(NAME, EFI_GLOBAL_VARIABLE_GUID, attributes, indications);
    if (EFI_ERROR(status)) {
        DebugPrint("Post: the request for setup in OsIndications cannot be cleared: %r; it is left alone\n", status);
        return status;
    }
    WriteBootFlow(BOOT_FLOW_BOOT_TO_SETUP);
    return status;
}

void HandleOsIndicationsAtEntry() {
    gPostMessageWindow = {};
    DeleteStoredBootFlow();
    ApplyOsIndications();
}
