#include "forms/text/controls/string_control.h"

#include <algorithm>

#include "core/text/text_drawing.h"
#include "core/text/text_layout.h"
#include "forms/ifr/ifr_fields.h"
#include "forms/text/engine_messages.h"
#include "forms/text/popups/popup_edit_object.h"

EFI_STATUS StringControl::Initialize(const SETUP_CONTROL_RECORD& record) {
    if (const EFI_STATUS status = QuestionControl::Initialize(record); EFI_ERROR(status)) {
        return status;
    }
    return m_value.Allocate(GetMaximumValue(record.Opcode)) ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

void StringControl::LoadValue() {
    m_value.Assign({});
    ReadValue(m_value.Data(), ValueSize());
    m_value.Truncate(m_value.Text().size());
}

EFI_STATUS StringControl::Draw() {
    const EFI_STATUS status = DrawStatus();
    if (EFI_ERROR(status)) {
        return status;
    }
    LoadValue();
    DrawPrompt(status);
    const uint8_t attribute = ValueAttribute(status, m_focused);
    if (m_height < 2) {
        WriteShortenedString(ValueColumn(), m_top, ValueColumns(), m_value.Text(), attribute);
    } else {
        DrawWrappedText(ValueColumn(), m_top, ValueColumns(), m_height, m_value.Text(), attribute);
    }
    return status;
}

size_t StringControl::GetControlHeight() {
    LoadValue();
    return std::max(PromptHeight(), CountWrappedLines(m_value.Text(), ValueColumns()));
}

EFI_STATUS StringControl::HandleAction(ActionObject& action) {
    if (action.IsTimer()) {
        return RefreshOnTimer();
    }
    return !IsReadOnly() && CodeFor(action) == ACTION_SELECT ? EditStringInPopup() : EFI_UNSUPPORTED;
}

// After Esc the old text is submitted like a new one.
EFI_STATUS StringControl::EditStringInPopup() {
    LoadValue();
    if (PopupEditObject::Run(GetPrompt(), m_value, EditMode::Plain) == EFI_NOT_READY) {
        return EFI_SUCCESS;
    }
    if (m_value.Text().size() < GetMinimumValue(m_record.Opcode)) {
        ShowEngineMessageBox(ENGINE_MESSAGE_INVALID_RANGE, POST_MSGBOX_OK);
        return EFI_ABORTED;
    }
    return EFI_ERROR(ChangeValue(m_value.Data(), ValueSize())) ? EFI_ABORTED : EFI_SUCCESS;
}
