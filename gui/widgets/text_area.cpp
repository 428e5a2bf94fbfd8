#include "gui/widgets/text_area.h"

#include "core/text/key_map.h"
#include "gui/front_end.h"
#include "gui/keyboard/soft_keyboard.h"
#include "gui/widgets/widget_properties.h"

namespace {

constexpr float LINE_GAP = 26.0f;
constexpr Point CLICK_OFFSET = {15, 5};

} // namespace

CTextArea::CTextArea(CView& parent) : CTextField(parent) {
    GetTextElement().SetVerticalAlign(ALIGN_START);
    GetTextElement().SetLineSpacing(1.0f, LINE_GAP);
}

void CTextArea::ApplyProperties(PropertyList properties) {
    CTextField::ApplyProperties(properties);
    int32_t rightInset = 0;
    for (const auto& [code, value] : properties) {
        if (code == PROP_MARGIN_X || code == PROP_TEXT_X) {
            rightInset += 2 * value.AsInt();
        }
    }
    GetTextElement().SetWidthReduction(rightInset);
}

void CTextArea::SetValue(TypedValue value) {
    TakeValue(std::move(value));
    GetTextElement().SetText(m_committedText.value_or(u""));
    SetCaret(m_caret);
    FitToText(false);
}

void CTextArea::ShowEditText() {
    GetTextElement().SetText(m_editText);
}

void CTextArea::SetCaret(size_t index) {
    m_caret = std::min(index, m_editText.size());
    GetTextElement().SetCaretIndex(m_caret);
}

void CTextArea::UpdateLook() {
    const Look look = GetLook() == Look::Disabled ? Look::Disabled : IsFocused() ? Look::Focused : Look::Normal;
    ShowBackColor(look);
    ApplyForeColor(GetTextView(), Style(look).textColor);
}

void CTextArea::OnClickOutside(const MouseEvent& event) {
    if (IsEnabled() && !IsOnSoftKeyboard(event)) {
        HideSoftKeyboard();
    }
}

void CTextArea::OnClick(const MouseEvent& event) {
    if (!IsEnabled()) {
        return;
    }
    ShowEditText();
    const CTextLayout& layout = GetTextElement().GetLayout();
    const auto lines = layout.GetLines();
    const auto line = std::find_if(lines.begin(), lines.end(), [&](const CTextLayout::Line& candidate) {
        return candidate.baseline >= static_cast<float>(event.y - CLICK_OFFSET.y);
    });
    SetCaret(line == lines.end()
                 ? m_editText.size()
                 : layout.IndexAtX(static_cast<size_t>(line - lines.begin()), event.x - CLICK_OFFSET.x));
    ShowSoftKeyboard(SoftKeyboardKind::Text);
    UpdateLook();
}

bool CTextArea::HandleKey(uint32_t action) {
    switch (action) {
    case ACTION_LEFT:
        SetCaret(m_caret > 0 ? m_caret - 1 : 0);
        return true;
    case ACTION_RIGHT:
        SetCaret(m_caret + 1);
        return true;
    case ACTION_UP:
        MoveCaretByLine(LineDirection::Up);
        return true;
    case ACTION_DOWN:
        MoveCaretByLine(LineDirection::Down);
        return true;
    case ACTION_NEXT_FIELD:
    case ACTION_PREVIOUS_FIELD:
        return false;
    case ACTION_BACKSPACE:
        EraseBeforeCaret();
        return true;
    default:
        return TypeCharacter();
    }
}

void CTextArea::MoveCaretByLine(LineDirection direction) {
    const CTextLayout& layout = GetTextElement().GetLayout();
    const auto lines = layout.GetLines();
    const auto line = std::find_if(lines.begin(), lines.end(),
                                   [this](const CTextLayout::Line& candidate) { return candidate.end >= m_caret; });
    const bool up = direction == LineDirection::Up;
    if (line == lines.end() || (up ? line == lines.begin() : line + 1 == lines.end())) {
        return;
    }
    const size_t lineStart = std::min(line->start, m_caret);
    const int32_t x = MeasureTextWidth(GetEditText().substr(lineStart, m_caret - lineStart), layout.GetFont());
    const auto index = static_cast<size_t>(line - lines.begin());
    SetCaret(layout.IndexForLineMove(direction, up ? index - 1 : index + 1, x));
}

void CTextArea::EraseBeforeCaret() {
    if (m_caret > 0) {
        m_editText.erase(m_caret - 1, 1);
        ShowEditText();
        SetCaret(m_caret - 1);
    }
}

bool CTextArea::TypeCharacter() {
    if (GetKeyScanCode() != 0 || m_editText.size() >= m_maxLength) {
        return true;
    }
    if (GetKeyChar() == 0) {
        return false;
    }
    m_editText.insert(m_caret, 1, GetKeyChar() == u'\r' ? u'\n' : GetKeyChar());
    ShowEditText();

    const int32_t lines = GetTextElement().GetLayout().CountLines() + (m_editText.ends_with(u'\n') ? 1 : 0);
    if (lines > MAX_LINES) {
        m_editText.erase(m_caret, 1);
        ShowEditText();
        ShowLineLimitMessage();
    } else {
        SetCaret(m_caret + 1);
    }
    return true;
}

void CTextArea::OnSetFocus() {
    GetTextElement().SetCaretShown(true);
    OnSetFocusAndLook();
}

void CTextArea::OnKillFocus() {
    StoreEditText();
    GetTextElement().SetCaretShown(false);
    OnKillFocusAndLook();
    HideSoftKeyboard();
}

void CTextArea::StoreEditText() {
    const size_t capacity = GetValue().Bytes().size() / sizeof(char16_t);
    if (m_editText.empty() || capacity == 0) {
        return;
    }
    // Padded to the old size, so that the value keeps its room for the next time.
    std::u16string stored = m_editText;
    stored.resize(capacity - 1);
    CWidget::SetValue(TypedValue::FromText(stored));
}
