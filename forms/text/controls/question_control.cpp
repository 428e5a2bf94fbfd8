#include "forms/text/controls/question_control.h"

#include <algorithm>

#include "core/text/text_layout.h"
#include "core/variables/value_cache.h"
#include "forms/controls/callbacks.h"
#include "forms/controls/control_values.h"
#include "forms/ifr/ifr_fields.h"
#include "forms/text/browser/application_object.h"

bool gControlsAdaptedToGraphics = false;

size_t QuestionControl::GetControlHeight() {
    return PromptHeight();
}

size_t QuestionControl::PromptHeight() const {
    return CountWrappedLines(TextView(GetPrompt()), PromptColumns());
}

size_t QuestionControl::PromptColumns() const {
    return ColumnsLeft(m_valueOffset, m_left);
}

size_t QuestionControl::ValueColumns() const {
    return ColumnsLeft(m_width, m_valueOffset);
}

void QuestionControl::DrawPrompt(EFI_STATUS status) const {
    uint8_t foreground = m_focused ? m_colors.focusedPromptForeground : m_colors.promptForeground;
    if (status == CONTROL_DRAWN_GRAYED_OUT) {
        foreground = TEXT_DARK_GRAY;
    }
    DrawText(m_left, PromptColumns(), TextView(GetPrompt()), m_background | foreground);
    MarkRowsDirty();
}

uint8_t QuestionControl::ValueAttribute(EFI_STATUS status, bool highlighted) const {
    if (status == CONTROL_DRAWN_GRAYED_OUT) {
        return m_background | TEXT_DARK_GRAY;
    }
    return highlighted ? m_colors.focusedBackground | m_colors.focusedForeground : Attribute();
}

EFI_STATUS QuestionControl::RefreshOnTimer() {
    const PageObject* page = gSetupApplication ? gSetupApplication->CurrentPage() : nullptr;
    if (m_editing || (page && page->HasEditingControl()) || !CountDownRefresh()) {
        return EFI_UNSUPPORTED;
    }
    return RefreshControlFromStorage(m_record);
}

EFI_STATUS QuestionControl::ReadValue(void* value, size_t width) const {
    return GetCachedValue(m_record.VariableIndex, GetVarStoreOffset(m_record), width, value);
}

void QuestionControl::ReportValue(const void* value, size_t width) {
    Report({.variableIndex = m_record.VariableIndex,
            .offset = GetVarStoreOffset(m_record),
            .width = width,
            .value = value});
}

EFI_STATUS QuestionControl::ChangeValue(const void* value, size_t width) {
    SaveValueBeforeCallback(&m_record);
    ReportValue(value, width);
    return NotifyDriverOfChange();
}

EFI_STATUS QuestionControl::NotifyDriverOfChange() const {
    if (!HasFlag(CONTROL_FLAG_CALLBACK)) {
        return EFI_SUCCESS;
    }
    return InvokeQuestionCallback(m_record, m_record.QuestionId, CALLBACK_ACTION_CHANGE);
}
