#pragma once

#include <span>

#include "forms/text/controls/memo_control.h"
#include "forms/text/engine_messages.h"
#include "forms/text/popups/popup_object.h"

struct MessageBoxStyle {
    uint8_t type = POST_MSGBOX_NO_BUTTONS;
    uint32_t colorCategory = POST_MSGBOX_COLORS_DEFAULT;
    const char16_t* footnote = nullptr;               // on the bottom border of a box without buttons or with a bar
    std::span<const EFI_STRING_ID> customLabels = {}; // borrowed for the life of the box
};

// A text with a row of buttons or a progress bar below it.
class MessageBoxObject : public PopupObject {
public:
    ~MessageBoxObject() override;

    EFI_STATUS Open(const ENGINE_MESSAGE_RECORD& message, const MessageBoxStyle& style);

    // Also flushes.
    EFI_STATUS Draw() override;
    EFI_STATUS HandleAction(ActionObject& action) override;

    // The box keeps its size.
    void SetText(EFI_HII_HANDLE strings, EFI_STRING_ID id) { m_body.SetText(strings, id); }
    void SetProgress(size_t percent);

    // POST_MSGBOX_NO_CHOICE until Enter or Esc.
    uint8_t Choice() const { return m_choice; }

private:
    uint8_t ButtonSet() const { return m_type & POST_MSGBOX_BUTTON_MASK; }
    bool HasButtonRow() const { return m_type != POST_MSGBOX_NO_BUTTONS; }
    bool HasCustomButtons() const { return ButtonSet() == POST_MSGBOX_CUSTOM && !m_customLabels.empty(); }
    std::span<const EFI_STRING_ID> Labels() const;
    size_t WantedWidth(std::u16string_view text) const;
    void DrawMessageBoxButtons(size_t row) const;
    void DrawProgressBar(size_t row) const;

    MemoControl m_body;
    uint8_t m_type = POST_MSGBOX_NO_BUTTONS;
    PoolString m_footnote;
    std::span<const EFI_STRING_ID> m_customLabels;
    size_t m_progress = 0;
    uint8_t m_selectedButton = POST_MSGBOX_FIRST_BUTTON;
    uint8_t m_choice = POST_MSGBOX_NO_CHOICE;
};
