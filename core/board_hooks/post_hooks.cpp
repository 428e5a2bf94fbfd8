#include "core/board_hooks/post_hooks.h"

#include "core/dialogs/boot_popup.h"
#include "core/post/post_keys.h"
#include "core/post/post_state.h"
#include "core/security/drive_passwords.h"
#include "core/security/passwords.h"
#include "core/util/events.h"
#include "platform/hardware.h"
#include "platform/protocol.h"
#include "platform/protocols/board_boot.h"
#include "platform/protocols/board_post.h"
#include "platform/protocols/post_signals.h"
#include "platform/uefi/console.h"
#include "platform/variables.h"

namespace {

constexpr uint32_t BOOT_POPUP_USED_MARK = 0x55AA55AA;
constexpr uint8_t MEMORY_TYPE_MASK = 0x0F;

EFI_HANDLE gPostKeyHandle = nullptr;
const PASSWORD_POLICY_PROTOCOL* gPasswordPolicy = nullptr;

EFI_EVENT gConsoleInArrival = nullptr;
bool gLateConsoleInAnnounced = false;

EFI_STATUS EFIAPI QueryPostKeys(BOOLEAN* enterSetup, uint32_t* bootFlow) {
    if (enterSetup == nullptr || bootFlow == nullptr) {
        return EFI_INVALID_PARAMETER;
    }
    RunPollPostKeysHook();
    *enterSetup = gEnterSetupRequested;
    *bootFlow = gBootFlow;
    return HasPostRequest() ? EFI_SUCCESS : EFI_NOT_READY;
}

void EFIAPI StopPostKeyTimer() {
    CloseEventAndClear(gPostKeyTimer);
}

POST_KEY_QUERY_PROTOCOL gPostKeyQuery{QueryPostKeys, StopPostKeyTimer, CheckDriveFreezeState};

void EFIAPI WaitForConsoleInProtocol(EFI_EVENT, void*) {
    if (gLateConsoleInAnnounced) {
        return;
    }
    if (gST->ConIn != nullptr) {
        gLateConsoleInAnnounced = true;
        CloseEventAndClear(gConsoleInArrival);
        SignalConsoleInReady();
    } else if (gConsoleInArrival == nullptr) {
        NotifyOnProtocolInstall(EFI_SIMPLE_TEXT_INPUT_PROTOCOL::GUID, WaitForConsoleInProtocol, nullptr,
                                &gConsoleInArrival);
    }
}

} // namespace

void InstallPostKeyProtocol() {
    InstallProtocol(&gPostKeyHandle, &gPostKeyQuery);
    gPasswordPolicy = LocateProtocol<PASSWORD_POLICY_PROTOCOL>();
}

void UninstallPostKeyProtocol() {
    if (gPostKeyHandle != nullptr) {
        UninstallProtocol(std::exchange(gPostKeyHandle, nullptr), &gPostKeyQuery);
    }
}

void ResetIfPending() {
    auto* request = LocateProtocol<RESET_REQUEST_PROTOCOL>();
    if (request == nullptr || std::exchange(request->Pending, 0) == 0) {
        return;
    }
    gRT->ResetSystem(static_cast<EFI_RESET_TYPE>(request->ResetType), EFI_SUCCESS, 0, nullptr);
    for (;;) {
        CpuPause();
    }
}

void SignalConsoleInReady() {
    if (gST->ConIn != nullptr) {
        SignalEventGroup(CONSOLE_IN_READY_GROUP_GUID);
    } else {
        WaitForConsoleInProtocol(nullptr, nullptr);
    }
}

bool CheckUserPasswordVariable() {
    const bool waived = gPasswordPolicy != nullptr && gPasswordPolicy->SkipBootPassword != 0 &&
                        gPasswordPolicy->ForceBootPassword != 1 &&
                        ReadVariableAs<uint8_t>(u"CheckUserPSW", CHECK_USER_PASSWORD_VARIABLE_GUID).value_or(0) == 0;
    return !waived && PostPasswordCheck();
}

void MarkBootPopupUsed() {
    WriteVariable(u"BbsPopupCalled", FAST_BOOT_VARIABLE_GUID, VARIABLE_VOLATILE_BOOT, AsBytes(BOOT_POPUP_USED_MARK));
    BootPopupSelection();
}

EFI_STATUS ReadPlatformRegisterNibble(uint8_t& value) {
    value = 0;
    auto* registers = LocateProtocol<BOARD_REGISTER_PROTOCOL>();
    if (registers == nullptr) {
        return EFI_NOT_FOUND;
    }
    registers->Read(registers, BOARD_REGISTER_MEMORY_TYPE, &value);
    value &= MEMORY_TYPE_MASK;
    return EFI_SUCCESS;
}
