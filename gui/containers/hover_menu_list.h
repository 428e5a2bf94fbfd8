#pragma once

#include "gui/containers/linear_layout.h"
#include "gui/widget_base/widget.h"

// A list that stays folded away until the pointer touches its top right corner, and slides out again when the pointer
// leaves it to the left. That hides the widget; it is up to its owner to show it again.
class CHoverMenuList final : public CWidget {
public:
    explicit CHoverMenuList(CView& parent);

    bool IsExpanded() const { return m_expanded; }

    void ApplyProperties(PropertyList properties) override;
    CView* GetContentView() override { return &m_pane; }
    void OnMouseEnter(const MouseEvent& event) override;
    void OnMouseLeave(const MouseEvent& event) override;
    bool HandleKey(uint32_t action) override;
    void OnMessage(GuiMessage message) override;
    void OnWidthChanged() override;
    void OnHeightChanged() override;

private:
    void Slide(bool expand);
    void SetChildrenFocusable(bool focusable);
    void OnAnimationStep(double progress);
    void OnAnimationStop();

    CView& m_pane;
    CLinearLayout& m_layout;
    CAnimation m_animation;
    std::optional<Point> m_home;
    bool m_expanded = false;
};
