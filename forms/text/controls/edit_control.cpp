#include "forms/text/controls/edit_control.h"

#include <algorithm>

#include "core/text/text_drawing.h"
#include "forms/ifr/ifr_fields.h"

namespace {

constexpr size_t CHARACTERS_PER_BYTE = 3;
constexpr size_t MIN_LENGTH = 4; // "-128"

} // namespace

EFI_STATUS EditControl::Initialize(const SETUP_CONTROL_RECORD& record) {
    if (const EFI_STATUS status = QuestionControl::Initialize(record); EFI_ERROR(status)) {
        return status;
    }
    const size_t maxLength = std::max(GetValueWidth(record.Opcode) * CHARACTERS_PER_BYTE, MIN_LENGTH);
    return m_text.Allocate(maxLength) ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS EditControl::Draw() {
    const EFI_STATUS status = DrawStatus();
    if (EFI_ERROR(status)) {
        return status;
    }
    uint8_t attribute = ValueAttribute(status, false);
    if (m_focused && status == EFI_SUCCESS) {
        attribute = m_colors.fieldBackground | (m_editing ? m_colors.editingForeground : m_colors.focusedForeground);
    }
    DrawPrompt(status);
    WriteScreenGlyphs(ValueColumn(), m_top, u' ', m_text.MaxLength(), attribute);
    WriteScreenString(ValueColumn(), m_top, m_text.Text(), attribute);
    return status;
}

EFI_STATUS EditControl::HandleAction(ActionObject& action) {
    const ActionCode code = action.IsKey() ? action.Code() : ACTION_NONE;
    if (code == ACTION_BACKSPACE && !m_text.Text().empty()) {
        BeginEditing();
        m_text.RemoveLast();
        return EFI_SUCCESS;
    }
    if (code == ACTION_ESCAPE && m_editing) {
        CancelEditing();
        return EFI_SUCCESS;
    }
    if (action.Key().UnicodeChar < u' ') {
        return EFI_UNSUPPORTED;
    }
    if (!m_editing) {
        BeginEditing();
        m_text.Truncate(0);
    }
    return m_text.Append(action.Key().UnicodeChar) ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

EFI_STATUS EditControl::SetFocus(bool focused) {
    m_editing = m_editing && focused;
    return QuestionControl::SetFocus(focused);
}

void EditControl::BeginEditing() {
    if (!m_editing) {
        m_text.KeepForUndo();
        m_editing = true;
    }
}

void EditControl::CancelEditing() {
    if (m_editing) {
        m_text.Undo();
        m_editing = false;
    }
}
