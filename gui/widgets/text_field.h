#pragma once

#include "gui/widgets/text_widget.h"

// What the edit box and the text area share: the text being edited, and its limits from the widget's data record.
class CTextField : public CTextWidget {
public:
    std::u16string_view GetEditText() const { return m_editText; }

    void ApplyProperties(PropertyList properties) override;
    // Set the data record first: the lengths are taken from it here.
    void SetDisplayStyle(DisplayStyle style) override;

protected:
    explicit CTextField(CView& parent) : CTextWidget(parent) {}

    bool HoldsNumber() const;
    // Stores the value and makes it the committed text and, cut to the longest length, the edited one.
    void TakeValue(TypedValue value);
    void RestoreCommittedText();
    static bool IsOnSoftKeyboard(const MouseEvent& event);

    std::optional<std::u16string> m_committedText;
    std::u16string m_editText;
    size_t m_minLength = 0;
    size_t m_maxLength = 0;
    NumberFormat m_numberFormat = NUMBER_FORMAT_SIGNED;

private:
    void TakeNumberLengths(const NumberRange& range);
};
