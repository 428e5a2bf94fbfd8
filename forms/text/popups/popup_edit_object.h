#pragma once

#include "forms/text/edit_buffer.h"
#include "forms/text/popups/popup_object.h"

enum class EditMode { Plain, Masked };

// A box in which one line of text is typed.
class PopupEditObject : public PopupObject {
public:
    // Shows a box that edits `text` in place until Enter (EFI_SUCCESS) or Esc (EFI_ABORTED, with the text as it was).
    static EFI_STATUS Run(PoolString title, EditBuffer& text, EditMode mode);

    PopupEditObject(EditBuffer& text, EditMode mode) : m_text(text), m_mode(mode) {}

    EFI_STATUS Draw() override;
    EFI_STATUS HandleAction(ActionObject& action) override;

    // Puts the console's cursor where the last Draw left off.
    void PlaceCursor(bool visible) const;

protected:
    // Writes one row of the text and leaves the cursor behind it.
    void DrawEditLine(size_t row, std::u16string_view line, uint8_t attribute);

    EditBuffer& m_text;

private:
    void DrawTitle(size_t row) const override;
    void Layout();
    size_t EditRows() const;
    void BeginEditing();
    void TypeKey(const ActionObject& action);

    EditMode m_mode;
    EFI_STATUS m_outcome = EFI_NOT_READY;
    size_t m_cursorColumn = 0;
    size_t m_cursorRow = 0;
};

// Gives the console's cursor back the visibility that it had.
class ScopedCursorVisibility {
public:
    ScopedCursorVisibility();
    ~ScopedCursorVisibility();
    ScopedCursorVisibility(const ScopedCursorVisibility&) = delete;
    ScopedCursorVisibility& operator=(const ScopedCursorVisibility&) = delete;

private:
    bool m_wasVisible;
};
