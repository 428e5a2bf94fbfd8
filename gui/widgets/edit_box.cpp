#include "gui/widgets/edit_box.h"

#include "core/text/key_map.h"
#include "gui/containers/focus_search.h"
#include "gui/front_end.h"
#include "gui/keyboard/soft_keyboard.h"
#include "gui/widgets/widget_defaults.h"
#include "gui/widgets/widget_properties.h"

#include <utility>

namespace {

constexpr char16_t MASK_CHARACTER = u'*';
constexpr uint32_t REFUSAL_FLASH_MS = 300;

// A number range in which signed and unsigned values alike are compared and subtracted without overflow.
class OrderedRange {
public:
    OrderedRange(const NumberRange& range, DisplayStyle style)
        : m_range(range), m_bias(style >= DISPLAY_STYLE_INT8 && style <= DISPLAY_STYLE_INT64 ? uint64_t{1} << 63 : 0) {}

    bool AllowsNegative() const { return IsBelow(m_range.minimum, 0); }

    bool IsValueInRange(uint64_t value) const {
        return !IsBelow(value, m_range.minimum) && !IsBelow(m_range.maximum, value);
    }

    uint64_t AlignValueToStep(uint64_t value) const {
        return m_range.step == 0 ? value : value - (value - m_range.minimum) % m_range.step;
    }

    // A step that would leave the range is not taken.
    uint64_t StepUp(uint64_t value) const { return HasRoom(value, m_range.maximum) ? value + m_range.step : value; }
    uint64_t StepDown(uint64_t value) const { return HasRoom(m_range.minimum, value) ? value - m_range.step : value; }

private:
    bool IsBelow(uint64_t a, uint64_t b) const { return (a ^ m_bias) < (b ^ m_bias); }
    bool HasRoom(uint64_t low, uint64_t high) const { return !IsBelow(high, low) && high - low >= m_range.step; }

    NumberRange m_range;
    uint64_t m_bias;
};

// The character as a number field stores it, or nothing for one that is no digit there.
std::optional<char16_t> FilterDigit(char16_t character, NumberFormat format) {
    if (character >= u'a' && character <= u'f') {
        character -= u'a' - u'A';
    }
    const bool isHexLetter = format == NUMBER_FORMAT_HEX && character >= u'A' && character <= u'F';
    return isHexLetter || (character >= u'0' && character <= u'9') ? std::optional(character) : std::nullopt;
}

} // namespace

CEditBox::CEditBox(CView& parent) : CTextField(parent), m_refusalFlash(GetView(), REFUSAL_FLASH_MS) {
    m_refusalFlash.onEnd = [this] { UpdateLook(); };
    KeepTextOnOneLine();
    SetFrameColors(Style(Look::Normal).borderColor, Style(Look::Normal).fillColor);
    ShowWholeFrame(GetView());
}

void CEditBox::ApplyProperties(PropertyList properties) {
    CTextField::ApplyProperties(properties);
    for (const PROPERTY_LIST_ENTRY& property : properties) {
        m_commitOnChange |= property.Code == PROP_EDIT_COMMIT_ON_CHANGE;
    }
}

void CEditBox::SetValue(TypedValue value) {
    TakeValue(std::move(value));
    ShowCommittedText();
    FitToText(false);
}

void CEditBox::ShowCommittedText() {
    RestoreCommittedText();
    if (IsPassword()) {
        ShowEditText();
    } else {
        GetTextElement().SetText(m_committedText.value_or(u""));
        ShowCaret();
    }
}

// Of a text that is too long for the field, the end is shown, since that is where it is edited.
void CEditBox::ShowEditText() {
    const std::u16string text = IsPassword() ? std::u16string(m_editText.size(), MASK_CHARACTER) : m_editText;
    const int32_t room = GetInnerView().Width() - GetTextView().X() - Frame().inset;
    std::u16string_view shown = text;
    while (shown.size() > 1 && MeasureTextWidth(shown, GetTextElement().GetFont()) > room) {
        shown.remove_prefix(1);
    }
    GetTextElement().SetText(shown);
    ShowCaret();
}

// The caret shows that keys go into the field, also into one whose first key replaces its whole text.
bool CEditBox::IsBeingEdited() const {
    return IsFocused() && IsEnabled();
}

// The caret ends the text that is shown.
void CEditBox::ShowCaret() {
    CTextElement& text = GetTextElement();
    text.SetCaretIndex(text.GetText().size());
    text.SetCaretShown(IsBeingEdited());
}

// Only a field that commits on change needs this: the others hand nothing over before Enter.
bool CEditBox::CancelEdit() {
    if (!m_commitOnChange || !m_edited) {
        return false;
    }
    m_edited = false;
    HideSoftKeyboard();
    ShowCommittedText();
    return true;
}

void CEditBox::FlashRefusal() {
    SetFrameColors(WIDGET_ORANGE, Frame().fillColor);
    m_refusalFlash.Start();
}

void CEditBox::UpdateLook() {
    const Look frameLook = GetLook();
    const Look look = frameLook == Look::HoverFocused ? Look::Hover : frameLook;
    ShowBackColor(look);
    ApplyForeColor(GetTextView(), Style(look).textColor);
    if (!m_refusalFlash.IsRunning()) {
        SetFrameColors(Style(frameLook).borderColor, Style(frameLook).fillColor);
    }
    ShowCaret();
}

void CEditBox::OnClick(const MouseEvent&) {
    if (!IsEnabled()) {
        return;
    }
    if (!HoldsNumber()) {
        ShowSoftKeyboard(SoftKeyboardKind::Text);
    } else {
        const bool hex = m_numberFormat == NUMBER_FORMAT_HEX;
        ShowSoftKeyboard(hex ? SoftKeyboardKind::Hexadecimal : SoftKeyboardKind::Decimal);
    }
    UpdateLook();
}

// Moving the keyboard out of the way is part of editing.
void CEditBox::OnClickOutside(const MouseEvent& event) {
    if (IsEnabled() && !IsOnSoftKeyboard(event)) {
        HideSoftKeyboard();
        CommitIfChanged();
        UpdateLook();
    }
}

void CEditBox::OnKillFocus() {
    CWidget::OnKillFocus();
    if (m_editText.empty() && m_committedText) {
        ShowCommittedText();
    }
    CommitIfChanged();
    UpdateLook();
    HideSoftKeyboard();
}

bool CEditBox::HandleKey(uint32_t action) {
    switch (action) {
    case ACTION_LEFT:
    case ACTION_RIGHT:
    case ACTION_UP:
    case ACTION_DOWN:
    case ACTION_NEXT_FIELD:
    case ACTION_PREVIOUS_FIELD:
        return CWidget::HandleKey(action);
    case ACTION_SELECT:
        return Commit();
    case ACTION_INCREASE:
    case ACTION_DECREASE:
        return HandlePlusOrMinus(action);
    case ACTION_BACKSPACE:
        return EraseCharacter();
    case ACTION_ESCAPE:
        // Without an edit to give up, Esc goes on to leave the page or the dialog.
        return CancelEdit() || CWidget::HandleKey(action);
    case ACTION_SPACE:
        return IsPassword() ? TypeCharacter(action) : TypeSpace();
    default:
        return TypeCharacter(action);
    }
}

bool CEditBox::TypeCharacter(uint32_t action) {
    const bool replacesText = m_commitOnChange && !m_edited;
    const char16_t character = GetKeyScanCode() == 0 ? GetKeyChar() : u'\0';
    const bool isFull = m_editText.size() >= m_maxLength && !replacesText;
    if (character != 0 && isFull && m_maxLength != 0 && IsEnabled()) {
        FlashRefusal();
    }
    if (GetKeyScanCode() != 0 || m_maxLength == 0 || isFull) {
        return CWidget::HandleKey(action);
    }
    if (character == 0) {
        return false;
    }
    const auto stored = HoldsNumber() ? FilterDigit(character, m_numberFormat) : character;
    if (!stored && !IsPassword()) {
        FlashRefusal();
        return true;
    }

    InvokeCallback(WIDGET_EVENT_EDITING);
    if (replacesText) {
        m_editText.clear();
    }
    m_edited = true;
    if (IsPassword()) {
        return AppendPasswordCharacter(action);
    }
    m_editText += *stored;
    ShowEditText();
    return true;
}

bool CEditBox::AppendPasswordCharacter(uint32_t action) {
    if (GetKeyScanCode() != 0 || GetKeyChar() == 0 || m_editText.size() >= m_maxLength) {
        return false;
    }
    WidgetEvent event{.code = action, .value = TypedValue::From(GetKeyChar())};
    InvokeCallback(event);
    const auto character = event.value.As<char16_t>();
    const bool accepted = character != 0 && character != REJECTED_CHARACTER;
    if (accepted) {
        m_editText += character;
    }
    ShowEditText();
    return accepted;
}

bool CEditBox::TypeSpace() {
    if (GetDisplayStyle() != DISPLAY_STYLE_STRING || m_editText.size() >= m_maxLength) {
        return false;
    }
    m_edited = true;
    m_editText += u' ';
    ShowEditText();
    return true;
}

bool CEditBox::EraseCharacter() {
    if (m_editText.empty()) {
        return false;
    }
    if (!m_edited) {
        InvokeCallback(WIDGET_EVENT_EDITING);
    }
    // The owner may have set another value just now.
    if (!m_editText.empty()) {
        m_editText.pop_back();
    }
    m_edited = true;
    ShowEditText();
    if (IsPassword()) {
        InvokeCallback(ACTION_BACKSPACE, TypedValue::From(GetKeyChar()));
    }
    return true;
}

bool CEditBox::HandlePlusOrMinus(uint32_t action) {
    if (IsPassword()) {
        return AppendPasswordCharacter(action);
    }
    // In a text that is being typed the keys are characters like any other. A field that commits on change and
    // has not been edited yet is a focused row, where they are the keys that change a value.
    if (!HoldsNumber() && (!m_commitOnChange || m_edited)) {
        return TypeCharacter(action);
    }
    const bool plus = action == ACTION_INCREASE;
    const auto* range = std::get_if<NumberRange>(&GetData());
    if (range && HoldsNumber()) {
        // In a field that has been emptied there is nothing to step, and the key is the sign of a new number.
        if (!plus && m_editText.empty() && OrderedRange(*range, GetDisplayStyle()).AllowsNegative()) {
            m_editText = u"-";
            ShowEditText();
            return true;
        }
        StepNumber(*range, plus);
    } else if (m_commitOnChange) {
        const uint16_t flag = plus ? EDIT_COMMIT_BY_PLUS : EDIT_COMMIT_BY_MINUS;
        gEditCommitFlags |= flag;
        Commit();
        gEditCommitFlags &= static_cast<uint16_t>(~flag);
    }
    return false;
}

std::optional<uint64_t> CEditBox::ParseNumber(std::u16string_view text) const {
    TypedValue parsed;
    ParseTypedValue(text, parsed, GetDisplayStyle(), m_numberFormat);
    return parsed.HasValue() && text != u"-" ? std::optional(parsed.As<uint64_t>()) : std::nullopt;
}

void CEditBox::AdoptNumber(uint64_t value) {
    auto text = FormatTypedValue(TypedValue::From(value), GetDisplayStyle(), m_numberFormat);
    if (text && text->size() <= m_maxLength) {
        m_committedText = std::move(text);
        ShowCommittedText();
    }
}

void CEditBox::StepNumber(const NumberRange& range, bool up) {
    if (!m_committedText) {
        return;
    }
    const OrderedRange ordered(range, GetDisplayStyle());
    InvokeCallback(WIDGET_EVENT_EDITING);
    if (const auto value = ParseNumber(m_committedText.value_or(u""))) {
        AdoptNumber(up ? ordered.StepUp(*value) : ordered.StepDown(*value));
    }
    if (m_commitOnChange) {
        Commit();
    }
}

void CEditBox::CommitIfChanged() {
    if (m_commitOnChange && m_edited) {
        Commit();
    }
}

bool CEditBox::Commit() {
    if (m_maxLength == 0) {
        return false;
    }
    // First of all, because the owner or an error message may take the focus, and that would commit again.
    const bool edited = std::exchange(m_edited, false);
    HideSoftKeyboard();

    if (IsPassword()) {
        return CommitPassword();
    }
    if (const auto* range = std::get_if<NumberRange>(&GetData())) {
        CommitNumber(*range);
    } else {
        CommitText(edited);
    }
    return true;
}

bool CEditBox::CommitPassword() {
    const TypedValue password = TypedValue::FromText(m_editText);
    const bool focusMoved = OfferKeyToAncestors(GetView(), ACTION_DOWN);
    if (HasOwner() && !GetView().IsRetired() && WantsPasswordOnEnter(GetOwnerContext())) {
        InvokeCallback(WIDGET_EVENT_CLICK, password);
    }
    return focusMoved;
}

// Only an edit that the person made is told that it is too short. Enter on a field that nobody has typed into yet (the
// Enter that begins an edit) puts the stored text back without a word.
void CEditBox::CommitText(bool edited) {
    if (m_editText.size() < m_minLength) {
        ShowCommittedText();
        if (edited && HasOwner()) {
            ShowTextTooShortMessage(GetOwnerContext(), m_minLength);
        }
        return;
    }
    m_committedText = m_editText;
    ShowCommittedText();
    InvokeCallback(WIDGET_EVENT_CLICK, TypedValue::FromText(m_editText));
}

void CEditBox::CommitNumber(const NumberRange& range) {
    const OrderedRange ordered(range, GetDisplayStyle());
    const std::optional<uint64_t> typed = ParseNumber(m_editText);
    if (m_editText.size() < m_minLength || !typed || !ordered.IsValueInRange(*typed)) {
        ShowCommittedText();
        ShowInvalidInputMessage(GetOwnerContext());
        return;
    }
    const uint64_t value = ordered.AlignValueToStep(*typed);
    AdoptNumber(value);
    if (GetView().Focusable()) {
        InvokeCallback(WIDGET_EVENT_CLICK, TypedValue::From(value));
    }
}
