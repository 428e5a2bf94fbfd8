#include "forms/text/controls/prompt_controls.h"

#include "core/text/text_layout.h"
#include "core/variables/value_cache.h"
#include "forms/controls/callbacks.h"
#include "forms/controls/default_values.h"
#include "forms/ifr/ifr_fields.h"
#include "forms/storage/config_strings.h"

namespace {

constexpr uint16_t NO_DEFAULT_STORE = 0xFFFF;

// An ACTION under a SUPPRESS_IF that compares with this value is a reading that its driver keeps up to date.
constexpr uint16_t LIVE_PROMPT_COMPARE_VALUE = 11;

} // namespace

EFI_STATUS PromptControl::Draw() {
    const EFI_STATUS status = DrawStatus();
    if (EFI_ERROR(status)) {
        return status;
    }
    uint8_t attribute = status == CONTROL_DRAWN_GRAYED_OUT ? m_background | TEXT_DARK_GRAY : Attribute();
    if (m_focused) {
        attribute = m_colors.focusedBackground | m_colors.focusedForeground;
    }
    DrawText(m_left, m_width, TextView(GetPrompt()), attribute);
    MarkRowsDirty();
    return status;
}

size_t PromptControl::GetControlHeight() {
    return CountWrappedLines(TextView(GetPrompt()), m_width);
}

EFI_STATUS CommandItemControl::HandleAction(ActionObject& action) {
    if (!action.IsKey() || action.Code() != ACTION_SELECT) {
        return EFI_UNSUPPORTED;
    }
    Report({});
    return EFI_SUCCESS;
}

EFI_STATUS ActionControl::HandleAction(ActionObject& action) {
    if (action.IsTimer()) {
        return CountDownRefresh() ? RefreshPrompt() : EFI_UNSUPPORTED;
    }
    if (CodeFor(action) != ACTION_SELECT) {
        return EFI_UNSUPPORTED;
    }
    gResetRequired = gResetRequired || HasFlag(CONTROL_FLAG_RESET_REQUIRED);
    RouteActionConfig(m_record);
    if (HasFlag(CONTROL_FLAG_CALLBACK)) {
        SaveValueBeforeCallback(nullptr);
        InvokeQuestionCallback(m_record, m_record.QuestionId, CALLBACK_ACTION_CHANGE);
    }
    return EFI_SUCCESS;
}

EFI_STATUS ActionControl::RefreshPrompt() {
    if (HasFlag(CONTROL_FLAG_CALLBACK) &&
        FindSuppressCompareValue(m_record.Condition, m_record.Opcode) == LIVE_PROMPT_COMPARE_VALUE) {
        return InvokeCallbackWithPromptId(m_record, m_record.QuestionId);
    }
    return EFI_SUCCESS;
}

EFI_STATUS ResetButtonControl::HandleAction(ActionObject& action) {
    const uint16_t defaultId = ReadOpcode<EFI_IFR_RESET_BUTTON>(m_record.Opcode).DefaultId;
    if (action.Code() != ACTION_SELECT || !IsOpcode(m_record.Opcode, EFI_IFR_RESET_BUTTON_OP) ||
        defaultId == NO_DEFAULT_STORE) {
        return EFI_UNSUPPORTED;
    }
    return LoadDefaultStoreValues(m_record, defaultId);
}
