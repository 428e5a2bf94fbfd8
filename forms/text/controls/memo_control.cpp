#include "forms/text/controls/memo_control.h"

#include <algorithm>

#include "core/text/text_layout.h"

EFI_STATUS MemoControl::Draw() {
    const EFI_STATUS status = DrawStatus();
    if (EFI_ERROR(status)) {
        return status;
    }
    size_t lineCount = 0;
    const PoolString wrapped = WrapText(TextView(GetPrompt()), m_width, lineCount);
    if (lineCount == 0) {
        return EFI_OUT_OF_RESOURCES;
    }

    std::u16string_view rest = TextView(wrapped);
    m_scrollOffset = std::min(m_scrollOffset, ColumnsLeft(lineCount, m_height));
    for (size_t skipped = 0; skipped < m_scrollOffset; skipped++) {
        TakeLine(rest);
    }
    const uint8_t attribute = status == CONTROL_DRAWN_GRAYED_OUT ? m_background | TEXT_DARK_GRAY : Attribute();
    for (size_t row = m_top; row < m_top + m_height; row++) {
        WriteScreenGlyphs(m_left, row, u' ', m_width, attribute);
        WriteAlignedString(m_left, m_left + m_width, row, m_justification, TakeLine(rest), attribute);
    }
    MarkRowsDirty();
    return status;
}

EFI_STATUS MemoControl::HandleAction(ActionObject& action) {
    if (action.IsTimer()) {
        return CountDownRefresh() ? EFI_SUCCESS : EFI_UNSUPPORTED;
    }
    const ActionCode code = action.Code();
    if (m_scrolls && (code == ACTION_HELP_UP || code == ACTION_HELP_DOWN)) {
        m_scrollOffset = code == ACTION_HELP_UP ? ColumnsLeft(m_scrollOffset, 1) : m_scrollOffset + 1;
        Draw();
    }
    return EFI_UNSUPPORTED;
}

size_t MemoControl::GetControlHeight() {
    return CountWrappedLines(TextView(GetPrompt()), m_width);
}

void MemoControl::SetText(EFI_HII_HANDLE strings, EFI_STRING_ID id) {
    if (strings != m_record.HiiHandle || id != m_record.Prompt) {
        m_scrollOffset = 0;
    }
    m_record.HiiHandle = strings;
    m_record.Prompt = id;
}
