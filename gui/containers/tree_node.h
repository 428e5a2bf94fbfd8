#pragma once

#include "gui/containers/focus_search.h"
#include "gui/containers/tree_layout.h"
#include "gui/text/text_element.h"
#include "gui/widget_base/widget.h"

class CVerticalListContainer;

// One node of a collapsible tree inside a vertical list: its value as a label, and its child nodes below. Enter and the
// button at the right end of the label report WIDGET_EVENT_CLICK, and taking the focus reports WIDGET_EVENT_ROW_FOCUS.
class CTreeNodeContainer final : public CWidget {
public:
    static constexpr CLASS_TAG TAG = u"CTreeNodeContainer";

    explicit CTreeNodeContainer(CView& parent);

    void Collapse() { ShowChildren(false); }
    void Expand() { ShowChildren(true); }
    bool IsExpanded() const { return m_expanded; }

    // The neighbours in display order; null at the ends of the tree.
    CTreeNodeContainer* FindPrevTreeNode() const;
    CTreeNodeContainer* FindNextTreeNode() const;

    void ApplyProperties(PropertyList properties) override;
    void SetValue(TypedValue value) override;
    // Collapses the node. A nested node stays out of sight until its parent expands, and for good unless it is normal.
    void SetState(WidgetState state) override;
    CView* GetContentView() override { return &m_pane; }
    void Activate() override;

    void OnPaint(SkCanvas& canvas) override;
    void OnClick(const MouseEvent& event) override;
    void OnMouseEnter(const MouseEvent& event) override;
    void OnMouseLeave(const MouseEvent& event) override;
    bool HandleKey(uint32_t action) override;
    void OnSetFocus() override;
    void OnKillFocus() override;
    void OnWidthChanged() override;
    void OnHeightChanged() override;
    void OnMessage(GuiMessage message) override;

private:
    void ApplyTreeProperty(const PROPERTY_LIST_ENTRY& property);
    void ShowChildren(bool shown);
    void SetShown(bool shown);
    void DrawIcon(SkCanvas& canvas, uint16_t id, Alignment side) const;

    CVerticalListContainer* FindAncestorVerticalList() const;
    CTreeNodeContainer* FindAncestorTreeNode() const;
    CTreeNodeContainer* FindOpenChild(Direction direction) const;
    CTreeNodeContainer* FocusNeighborNode(Direction direction) const;
    void TurnPage(Direction direction);
    void ScrollTreeNodeIntoView();
    void OnFoldAll(bool expand);

    CView& m_pane;
    CTextElement& m_label;
    CTreeLayout& m_layout;
    int32_t m_appliedHeight = -1;
    uint16_t m_collapsedIcon = 0;
    uint16_t m_expandedIcon = 0;
    uint16_t m_buttonIcon = 0;
    uint16_t m_buttonHotIcon = 0;
    bool m_expandable = false;
    bool m_expanded = false;
    bool m_buttonHot = false;
};
