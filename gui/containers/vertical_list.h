#pragma once

#include "gui/containers/linear_layout.h"
#include "gui/containers/scrolling_widget.h"

// A key action that only the vertical list knows: scrolls like End, but leaves the focus where it is.
inline constexpr uint32_t KEY_ACTION_SCROLL_TO_END = 25;

// The scrolling column that holds the rows of a page, a dialog or a tree.
class CVerticalListContainer final : public CScrollingWidget {
public:
    static constexpr CLASS_TAG TAG = u"CVerticalListContainer";

    explicit CVerticalListContainer(CView& parent);

    void ApplyProperties(PropertyList properties) override;
    bool HandleKey(uint32_t action) override;
    void OnMessage(GuiMessage message) override;

private:
    int32_t GetRowMargin() const { return ScaleY(GetContainerParameters().listSpacing); }
    // False in a dialog when the focus is already on the last control that way and the list shows its end: the key
    // goes on to the dialog, which takes the focus on to its next control. Elsewhere the focus stays at the end.
    bool MoveFocus(Direction direction);
    bool ShowsEnd(Direction direction) const;
    CView* ScrollToEnd(Direction direction);
    int32_t MeasurePageUp() const;
    int32_t MeasurePageDown() const;
    void TurnPage(int32_t distance);
    void RevealFocus();

    CLinearLayout& m_layout;
};
