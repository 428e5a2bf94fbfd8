#pragma once

#include <optional>

#include "forms/text/browser/frame_layout.h"
#include "forms/text/control_base.h"

// The list of a page's controls: it places them, scrolls them and moves the focus among them.
class FrameObject : public ObjectBase {
public:
    void Initialize(const FRAME_LAYOUT_ENTRY& layout) { m_layout = layout; }

    // The first control that takes the focus gets it. EFI_UNSUPPORTED for a record that no control shows.
    EFI_STATUS AddControl(const SETUP_CONTROL_RECORD& record);

    EFI_STATUS Draw() override;

    // Offers a key to the current control, and a timer action to all of them.
    EFI_STATUS HandleAction(ActionObject& action) override;

    // Acts on the codes that move the focus or scroll.
    EFI_STATUS Navigate(ActionCode code);

    // Also scrolls the control into view. False when it refuses the focus.
    bool FocusFrameControl(size_t index);
    void ScrollToTop();

    std::span<const std::unique_ptr<ControlBase>> Controls() const { return {m_controls.data(), m_controls.size()}; }
    std::optional<size_t> CurrentIndex() const { return m_current; }
    ControlBase* CurrentControl() const { return m_current ? m_controls[*m_current].get() : nullptr; }

private:
    enum class Direction { Down, Up };

    // The frame's last row stays free.
    size_t UsableRows() const { return m_layout.height - 1; }
    size_t RowsOf(size_t begin, size_t end) const;
    bool IsVisible(size_t index) const { return index >= m_firstVisible && index <= m_lastVisible; }

    void MeasureControls();
    void ShowFrom(size_t first);
    void ShowUpTo(size_t last);
    void DropFocus();
    bool FocusWithin(size_t begin, size_t end, Direction direction);
    void FocusVisibleControl(Direction direction);
    void ScrollToBottom();
    void MoveFocusDown();
    void MoveFocusUp();
    void FramePageDown();
    void FramePageUp();
    void DrawScrollBar() const;

    FRAME_LAYOUT_ENTRY m_layout{};
    PoolArray<std::unique_ptr<ControlBase>> m_controls;
    std::optional<size_t> m_current;
    size_t m_firstVisible = 0;
    size_t m_lastVisible = 0;
};
