#include "core/post/cmos_failure.h"

#include "core/logo/boot_logo.h"
#include "core/post/boot_flows.h"
#include "core/post/post_state.h"
#include "core/util/events.h"
#include "platform/protocol.h"
#include "platform/protocols/cmos_failure.h"
#include "platform/protocols/post_signals.h"
#include "platform/protocols/setup_variable.h"
#include "platform/variables.h"

namespace {

constexpr uint8_t HAND_OVER_WITHOUT_CHECK = 2;
constexpr uint8_t PROMPT_REASON_ON_HAND_OVER = 0x0B;
constexpr uint8_t ANSWER_ENTER_SETUP = 1;

struct CMOS_FAIL_FLAG {
    uint8_t Reserved;
    uint8_t Pending;
};

// A hand-over boot is meant to be silent, so the settings decide. Returns whether they call for the question.
bool NotifyOnHandOver(CMOS_FAIL_STATE_PROTOCOL& state) {
    const auto setup = ReadVariableAs<SETUP_VARIABLE>(SETUP_VARIABLE_NAME, SETUP_VARIABLE_GUID);
    if (setup && setup->HandOverCheck != 0 && setup->HandOverCheckMode != HAND_OVER_WITHOUT_CHECK) {
        state.Notify();
    }
    state.SettingsLost = 0;
    return setup && setup->CmosPromptEnabled == 1 && setup->CmosPromptReason == PROMPT_REASON_ON_HAND_OVER;
}

void AskUser(const CMOS_FAIL_STATE_PROTOCOL& state) {
    WipeBootLogo();
    uint8_t answer = 0;
    if (state.Ask(&answer) == CMOS_FAIL_ENTER_SETUP || answer == ANSWER_ENTER_SETUP) {
        gEnterSetupRequested = true;
        gBootFlow = BOOT_FLOW_NORMAL;
        WriteBootFlow(BOOT_FLOW_NORMAL);
    }
}

void ClearFailFlag() {
    constexpr char16_t NAME[] = u"CMOSfailflag";
    auto flag = ReadVariableAs<CMOS_FAIL_FLAG>(NAME, CMOS_FAIL_FLAG_VARIABLE_GUID);
    if (flag && flag->Pending == 1) {
        flag->Pending = 0;
        WriteVariable(NAME, CMOS_FAIL_FLAG_VARIABLE_GUID, VARIABLE_STORED_RUNTIME, AsBytes(*flag));
    }
}

} // namespace

void HandleCmosFailure() {
    SignalEventByProtocolInstall(BEFORE_CMOS_CHECK_SIGNAL_GUID);
    auto* state = LocateProtocol<CMOS_FAIL_STATE_PROTOCOL>();
    if (state == nullptr) {
        return;
    }
    bool settingsAsk = false;
    if (ReadBootFlow() == BOOT_FLOW_HAND_OFF) {
        settingsAsk = NotifyOnHandOver(*state);
    } else {
        state->Notify();
    }

    const auto* check = LocateProtocol<CMOS_FAIL_CHECK_PROTOCOL>();
    if (check != nullptr && check->Check(state) == EFI_SUCCESS &&
        (state->SettingsLost == 1 || state->SettingsFailed == 1 || settingsAsk)) {
        AskUser(*state);
        ClearFailFlag();
    }
}
