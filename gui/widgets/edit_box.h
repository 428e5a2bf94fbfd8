#pragma once

#include "gui/motion/animation.h"
#include "gui/widgets/text_field.h"

// Tells board code, while a text field's owner is handling a commit, that the + or the - key caused it.
inline constexpr uint16_t EDIT_COMMIT_BY_PLUS = 1 << 0;
inline constexpr uint16_t EDIT_COMMIT_BY_MINUS = 1 << 1;
inline uint16_t gEditCommitFlags = 0;

// The owner of a password field puts this, or 0, in place of a character that it refuses.
inline constexpr char16_t REJECTED_CHARACTER = 0x2000;

// A one-line field for a number, a text or a password, edited at its end, where a caret stands while it is being
// edited. Esc gives an edit up and brings the committed text back; a key that the field cannot take makes its frame
// flash. It reports:
//   WIDGET_EVENT_EDITING   before the text changes
//   WIDGET_EVENT_CLICK     on a commit, with the number in 8 bytes or with the text
//   the key action         for each key of a password, with the char16_t, which the owner may replace in the event
class CEditBox final : public CTextField {
public:
    explicit CEditBox(CView& parent);

    void ApplyProperties(PropertyList properties) override;
    void SetValue(TypedValue value) override;
    void UpdateLook() override;
    void OnClickOutside(const MouseEvent& event) override;
    void OnClick(const MouseEvent& event) override;
    bool HandleKey(uint32_t action) override;
    void OnKillFocus() override;

private:
    bool IsPassword() const { return GetDisplayStyle() == DISPLAY_STYLE_PASSWORD; }
    void ShowEditText();
    void ShowCommittedText();
    void ShowCaret();
    bool IsBeingEdited() const;
    bool CancelEdit();
    void FlashRefusal();

    bool TypeCharacter(uint32_t action);
    bool AppendPasswordCharacter(uint32_t action);
    bool TypeSpace();
    bool EraseCharacter();
    bool HandlePlusOrMinus(uint32_t action);

    std::optional<uint64_t> ParseNumber(std::u16string_view text) const;
    void AdoptNumber(uint64_t value);
    void StepNumber(const NumberRange& range, bool up);

    bool Commit();
    void CommitIfChanged();
    bool CommitPassword();
    void CommitText(bool edited);
    void CommitNumber(const NumberRange& range);

    // Commits when the focus or the pointer goes elsewhere, and lets the first key replace the whole text.
    bool m_commitOnChange = false;
    bool m_edited = false;
    CAnimation m_refusalFlash;
};
