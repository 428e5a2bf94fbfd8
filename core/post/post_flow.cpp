#include "core/post/post_flow.h"

#include "core/boot/boot_options.h"
#include "core/boot/legacy_groups.h"
#include "core/front_end.h"
#include "core/hooks/hooks.h"
#include "core/post/boot_flows.h"
#include "core/post/cmos_failure.h"
#include "core/post/consoles.h"
#include "core/post/default_boot.h"
#include "core/post/key_input.h"
#include "core/post/languages.h"
#include "core/post/post_keys.h"
#include "core/post/post_state.h"
#include "core/post/post_wait.h"
#include "core/post/update_request.h"
#include "core/security/passwords.h"
#include "core/startup/driver_entry.h"
#include "core/util/events.h"
#include "forms/text/text_browser.h"
#include "platform/hardware.h"
#include "platform/protocols/post_signals.h"
#include "platform/variables.h"

namespace {

// Catches up on what the consoles' arrival has not done, the password prompts above all, and takes over the keys.
void TakeOverPost() {
    if (CanActOnUpdateRequest()) {
        gBootFlow = BOOT_FLOW_FLASH_UPDATE;
    }
    RunHook(HOOK_POST_FLOW_START);
    if (gConsoleControl == nullptr) {
        InitPostScreen();
    }
    if (!gKeyPollingStarted) {
        StartPostKeyPolling();
    }
    if (gCurrentValueCache.empty()) {
        LoadCurrentValueCache();
    }
    CloseEventAndClear(gPostKeyTimer);
    if (!gEnterSetupRequested && ReadBootFlow() == BOOT_FLOW_HAND_OFF) {
        CollectHeldKey();
    }

    gBS->RaiseTPL(TPL_HIGH_LEVEL);
    gBS->RestoreTPL(TPL_APPLICATION);

    EnumerateLoadOptions();
    LoadLanguageList();
    FormatSetupTitleStrings();
    gPostState = POST_STATE_POST_FLOW;
}

// A stored flow goes before what a key has asked for. Only a hand-over gives way, by ending: then this is false.
bool MergeKeyRequestWithStoredFlow() {
    if (!HasPostRequest()) {
        return true;
    }
    const BOOT_FLOW stored = ReadBootFlow();
    if (stored == BOOT_FLOW_HAND_OFF && (gBootFlow != BOOT_FLOW_HAND_OFF || gEnterSetupRequested)) {
        return false;
    }
    if (stored == BOOT_FLOW_NORMAL) {
        WriteBootFlow(gBootFlow);
    } else {
        gBootFlow = BOOT_FLOW_NORMAL;
    }
    return true;
}

// Runs the boot flow and the wait for keys. False when a hand-over boot has to be given up.
bool RunBootFlowAndWait(EFI_STATUS& result) {
    uint16_t ticks = ReadTimeoutTicks();
    RunPollPostKeysHook();
    if (!MergeKeyRequestWithStoredFlow()) {
        return false;
    }
    HandleCmosFailure();

    result = RunBootFlowAction();
    if (result == EFI_UNSUPPORTED) {
        ticks = WAIT_FOR_KEY;
        gStayInSetup = true;
    } else if (result == EFI_NOT_STARTED) {
        ticks = 0;
    }
    if (gBootFlow != BOOT_FLOW_HAND_OFF) {
        gBootFlow = BOOT_FLOW_NORMAL;
    } else if (gAccessLevel == ACCESS_LEVEL_NONE && (GetPasswordState() & PASSWORD_STATE_USER) != 0) {
        return false;
    }

    WaitForPostKeys(ticks);
    if (!gStayInSetup && gBootFlow != BOOT_FLOW_NORMAL) {
        WriteBootFlow(gBootFlow);
        RunBootFlowAction();
    }
    return true;
}

// Runs setup when it is wanted and the user may. Returns whether it was shown.
bool RunSetupIfWanted(bool wanted, EFI_STATUS& result) {
    gEnterSetupRequested = wanted && gAccessLevel != ACCESS_LEVEL_USER;
    if (!gEnterSetupRequested) {
        return false;
    }
    gPostScreenActive = false;
    gSetupRunning = true;
    if (gPostState != POST_STATE_BOOT_POPUP) {
        gPostState = POST_STATE_ENTERING_SETUP;
    }
    ResetConsoleInput();
    result = RunSetupFrontEnd();
    SignalEventByProtocolInstall(SETUP_LEFT_SIGNAL_GUID);
    gSetupRunning = false;
    gPostScreenActive = true;
    return result != EFI_NOT_FOUND;
}

// A variable that is too short counts as holding no password, so one that setup saved would never be asked for. A
// longer one is left as it is: another firmware may have written it, and cutting it would lose what it added.
void RepairEngineSetupVariable() {
    if (GetVariableCopy(VARIABLE_ENGINE_SETUP).size() < sizeof(ENGINE_SETUP_VARIABLE)) {
        ShutdownSetupEngine(InitializeSetupVariables());
    }
}

// Goes back and forth between setup and the boot options. Only a hand-over ends it.
void RunSetupOrBoot(EFI_STATUS& result) {
    DefaultBoot boot(result);
    bool enterSetup = gEnterSetupRequested;
    for (;;) {
        const bool shown = RunSetupIfWanted(enterSetup, result);
        if (gStayInSetup && (shown || !enterSetup)) {
            enterSetup = true;
            continue;
        }
        RepairEngineSetupVariable();

        const DefaultBoot::Outcome outcome = boot.Run();
        if (outcome == DefaultBoot::Outcome::HandedOff) {
            return;
        }
        if (outcome == DefaultBoot::Outcome::NothingBooted && gAccessLevel == ACCESS_LEVEL_USER &&
            !EFI_ERROR(LocateLegacyBios())) {
            gLegacyBios->LegacyBoot(gLegacyBios, nullptr, 0, nullptr);
        }
        enterSetup = true;
        CpuPause();
    }
}

void ResetBootFlow() {
    gBootFlow = BOOT_FLOW_NORMAL;
    --gPostFlowDepth;
    WriteBootFlow(BOOT_FLOW_NORMAL);
}

} // namespace

EFI_STATUS EFIAPI RunPostFlow() {
    EFI_STATUS result = EFI_UNSUPPORTED;
    if (++gPostFlowDepth > 1) {
        RunSetupIfWanted(true, result);
        --gPostFlowDepth;
        return result;
    }

    TakeOverPost();
    if (RunBootFlowAndWait(result)) {
        RunSetupOrBoot(result);
    } else {
        result = EFI_UNSUPPORTED;
    }
    ResetBootFlow();
    return result;
}
