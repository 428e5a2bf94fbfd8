#include "forms/text/controls/ref_control.h"

#include "core/text/text_drawing.h"
#include "core/text/text_layout.h"
#include "forms/controls/callbacks.h"
#include "forms/controls/conditions.h"
#include "forms/text/browser/application_object.h"
#include "forms/text/browser/special_selection.h"

namespace {

constexpr char16_t POINTER[] = {GLYPH_ARROW_RIGHT, u' ', 0};
constexpr size_t POINTER_COLUMNS = 2;

} // namespace

EFI_STATUS RefControl::Draw() {
    const EFI_STATUS status = DrawStatus();
    if (EFI_ERROR(status)) {
        return status;
    }
    uint8_t attribute = m_colors.focusedBackground | m_colors.focusedPromptForeground;
    if (!m_focused) {
        const bool isGrayed = status == CONTROL_DRAWN_GRAYED_OUT;
        attribute = m_colors.valueBackground | (isGrayed ? TEXT_DARK_GRAY : m_colors.promptForeground);
    }
    WriteScreenString(ColumnsLeft(m_left, POINTER_COLUMNS), m_top, POINTER, attribute);
    DrawText(m_left, m_width, TextView(GetPrompt()), attribute);
    MarkRowsDirty();
    return status;
}

size_t RefControl::GetControlHeight() {
    return CountWrappedLines(TextView(GetPrompt()), m_width);
}

EFI_STATUS RefControl::HandleAction(ActionObject& action) {
    if (action.IsTimer()) {
        return CountDownRefresh() ? EFI_SUCCESS : EFI_UNSUPPORTED;
    }
    if (!m_focused || CodeFor(action) != ACTION_SELECT) {
        return EFI_UNSUPPORTED;
    }
    Follow();
    return EFI_SUCCESS;
}

void RefControl::Follow() {
    EvaluateControlCondition(m_record); // for the sake of the question's value expressions
    SaveValueBeforeCallback(nullptr);
    Report({.pageIndex = m_record.TargetPageId});
    if (!HasFlag(CONTROL_FLAG_CALLBACK)) {
        HandleSpecialControl(m_record);
        return;
    }

    const EFI_STATUS status = InvokeQuestionCallback(m_record, m_record.QuestionId, CALLBACK_ACTION_CHANGE);
    if (status != EFI_SUCCESS) {
        Report({.pageIndex = m_record.PageId});
    } else if (const ControlBase* shown = FindPageControlByQuestion(m_record)) {
        HandleSpecialControl(shown->Record());
    }
}
