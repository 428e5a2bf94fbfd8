#pragma once

#include "gui/widgets/text_field.h"

// A text of up to nine lines with a caret. It reports nothing: when it loses the focus, the edited text goes into its
// value, as far as the bytes of that value have room for it.
class CTextArea final : public CTextField {
public:
    static constexpr int32_t MAX_LINES = 9;

    explicit CTextArea(CView& parent);

    size_t GetCaret() const { return m_caret; }

    void ApplyProperties(PropertyList properties) override;
    void SetValue(TypedValue value) override;
    void UpdateLook() override;
    void OnClickOutside(const MouseEvent& event) override;
    void OnClick(const MouseEvent& event) override;
    bool HandleKey(uint32_t action) override;
    void OnSetFocus() override;
    void OnKillFocus() override;

private:
    void ShowEditText();
    void SetCaret(size_t index);
    void MoveCaretByLine(LineDirection direction);
    void EraseBeforeCaret();
    bool TypeCharacter();
    void StoreEditText();

    size_t m_caret = 0;
};
