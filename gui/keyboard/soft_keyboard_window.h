#pragma once

#include "gui/widget_base/widget.h"
#include "platform/protocols/on_screen_keyboard.h"

// Shows the pixels of the on-screen keyboard below a title band, by which the user drags it about.
class CSoftKeyboardWindow final : public CWidget {
public:
    CSoftKeyboardWindow(CView& parent, ON_SCREEN_KEYBOARD_PROTOCOL& keyboard);

    // Where the keyboard says that it is, in screen pixels.
    Rect GetKeyboardRect() const;
    bool IsDragged() const { return GetDragMode() == DragMode::Move; }

    // Both fit the window around the keyboard. The first asks the keyboard for its pixels; the second shows these.
    void Refresh();
    void Refresh(std::span<const uint32_t> pixels);
    // Empty unless the picture on show has the keyboard's present size.
    std::span<const uint32_t> GetShownPixels() const;

    CView* GetContentView() override { return &m_picture; }
    void OnMouseDown(const MouseEvent& event) override;
    void OnMouseUp(const MouseEvent& event) override;
    void OnMouseEnter(const MouseEvent&) override {}
    void OnMouseLeave(const MouseEvent&) override {}

private:
    void FitAroundKeyboard();

    ON_SCREEN_KEYBOARD_PROTOCOL& m_keyboard;
    CView& m_picture;
};
