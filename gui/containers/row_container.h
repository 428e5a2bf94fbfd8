#pragma once

#include "gui/containers/focus_search.h"
#include "gui/view/box_layout.h"
#include "gui/widget_base/widget.h"

// One row of a page. It packs its children, and lights up behind them while one has the focus or the pointer. It
// reports WIDGET_EVENT_ROW_FOCUS: without a value when a child takes the focus, with one when the child loses it.
class CRowContainer final : public CWidget {
public:
    explicit CRowContainer(CView& parent);

    void ApplyProperties(PropertyList properties) override;
    CView* GetContentView() override { return &m_content; }
    bool HandleKey(uint32_t) override { return false; }
    void OnMessage(GuiMessage message) override;
    void OnYChanged() override;
    void OnWidthChanged() override;
    void OnHeightChanged() override;

private:
    void MoveFocusOrPassUp(GuiMessage message, bool staysInRow, Direction direction);
    void OnChildFocusIn();
    void OnChildFocusOut();
    void Highlight(Color color);
    void ClearHighlight();

    CView& m_highlight;
    CView& m_content;
    CBoxLayout& m_layout;
    int32_t m_appliedHeight = -1;
    int32_t m_keyMode = 0;
    bool m_childFocused = false;
};
