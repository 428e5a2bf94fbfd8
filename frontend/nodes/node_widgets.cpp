#include "frontend/nodes/node_widgets.h"

#include "frontend/nodes/dispatcher.h"
#include "frontend/nodes/node_values.h"
#include "frontend/nodes/screens.h"
#include "frontend/nodes/ui_node.h"
#include "gui/app/application.h"
#include "gui/app/desktop.h"
#include "gui/widgets/widget_factory.h"

namespace {

bool IsFocusableItem(const UI_NODE& node) {
    if (node.ContentType == CONTENT_TABLE_ITEM || node.ContentType == CONTENT_POINTER_BUTTON) {
        return false;
    }
    switch (node.WidgetType) {
    case WIDGET_TYPE_PUSH_BUTTON:
    case WIDGET_TYPE_SLIDE_SWITCH:
    case WIDGET_TYPE_LIST_BOX:
    case WIDGET_TYPE_EDIT_BOX:
    case WIDGET_TYPE_DROP_DOWN:
    case WIDGET_TYPE_LIST_ROW:
    case WIDGET_TYPE_CLOCK:
    case WIDGET_TYPE_CHECK_BOX:
    case WIDGET_TYPE_FAVORITE_ITEM:
    case WIDGET_TYPE_TREE_NODE:
        return true;
    default:
        return false;
    }
}

bool IsFocusableStatementPart(const UI_NODE& node) {
    if (node.ContentType == CONTENT_FOCUSABLE_PROMPT) {
        return true;
    }
    if (node.Control == nullptr || (node.Control->Flags & CONTROL_FLAG_READ_ONLY) != 0) {
        return false;
    }
    switch (node.Control->Type) {
    case CONTROL_TYPE_REF:
    case CONTROL_TYPE_ACTION:
        return node.ContentType == CONTENT_PROMPT;
    case CONTROL_TYPE_PASSWORD:
        return node.ContentType == CONTENT_PROMPT || node.ContentType == CONTENT_VALUE;
    case CONTROL_TYPE_TEXT:
    case CONTROL_TYPE_DATE:
    case CONTROL_TYPE_TIME:
    case CONTROL_TYPE_SUBTITLE:
        return false;
    default:
        return node.ContentType == CONTENT_VALUE;
    }
}

void UpdateNodeFocusable(UI_NODE& node) {
    node.Widget()->SetFocusable(node.Tag == UI_NODE_TAG_ITEM ? IsFocusableItem(node) : IsFocusableStatementPart(node));
}

CView* ParentViewOf(const UI_NODE& node) {
    if (node.Parent == nullptr) {
        return &CDesktop::GetInstance().GetContentView();
    }
    CWidget* container = node.Parent->Widget();
    return container != nullptr ? container->GetContentView() : node.Parent->View.Get();
}

CView* CreateNodeWidget(const UI_NODE& node, CView& parent) {
    if (node.WidgetType == WIDGET_TYPE_PLAIN_VIEW) {
        const CView& screen = CDesktop::GetInstance().GetContentView();
        CView& view = CView::Create(parent);
        view.SetSize(screen.Width(), screen.Height());
        return &view;
    }
    CWidget* widget = CreateWidget(node.WidgetType, parent);
    return widget != nullptr ? &widget->GetView() : nullptr;
}

void BindNodeWidget(UI_NODE& node) {
    CWidget* widget = node.Widget();
    if (widget == nullptr) {
        return;
    }
    widget->SetOwnerContext(static_cast<UI_NODE_INFO*>(&node));
    widget->ApplyProperties(node.Properties);
    // A click on a prompt moves the focus to its value.
    if (node.HasCallback || (node.Tag == UI_NODE_TAG_STATEMENT && node.WidgetType == WIDGET_TYPE_TEXT_LABEL)) {
        widget->SetCallback(NodeEventDispatcher);
    }
}

// Containers are configured before they get children, and filled after: a drag list numbers the rows that it has.
void CreateSubtree(UI_NODE& node) {
    if (node.Dormant) {
        return;
    }
    const bool isNew = !node.View;
    if (isNew) {
        CView* parent = ParentViewOf(node);
        node.View = parent != nullptr ? CreateNodeWidget(node, *parent) : nullptr;
        BindNodeWidget(node);
    }
    for (size_t i = 0; node.View && i < node.Children.size(); ++i) {
        CreateSubtree(*node.Children[i]);
    }
    if (isNew) {
        node.DirtyFlags = NODE_CLEAN;
        RefreshNode(node);
    }
}

void RebuildNodeWidgets(UI_NODE& node) {
    CGuiApplication::GetInstance().ResetHover();
    DetachNodeTreeWidgets(node);
    CreateSubtree(node);
}

} // namespace

void CreateNodeTreeWidgets(UI_NODE& node) {
    CreateSubtree(node);
}

void UpdateNodeState(UI_NODE& node) {
    CWidget* widget = node.Widget();
    if (widget == nullptr) {
        return;
    }
    node.State = ComputeNodeState(node);
    widget->SetState(node.State);
    // A page that is refreshed behind a dialog must stay out of the dialog's focus order.
    if (&node.Root() == gShownTree) {
        widget->RegisterFocus();
    }
}

void SetNodeSelected(UI_NODE& button, bool selected) {
    CWidget* widget = button.Widget();
    if (widget == nullptr) {
        return;
    }
    button.View->SetHot(selected);
    widget->StoreHotFlag();
    widget->UpdateLook();
}

void ShowChoice(std::span<UI_NODE* const> buttons, size_t chosen, UI_NODE& goOn) {
    for (size_t i = 0; i < buttons.size(); ++i) {
        SetNodeSelected(*buttons[i], i == chosen);
    }
    goOn.State = chosen < buttons.size() ? WIDGET_STATE_NORMAL : WIDGET_STATE_DISABLED;
    UpdateNodeState(goOn);
}

void UpdateNodeValueText(UI_NODE& node) {
    CWidget* widget = node.Widget();
    if (widget == nullptr || node.DisplayStyle == DISPLAY_STYLE_NONE) {
        return;
    }
    node.ValueText = ReadNodeValue(node);
    widget->SetDisplayStyle(node.DisplayStyle);
    widget->SetValue(node.ValueText);
}

void RefreshNode(UI_NODE& node) {
    CWidget* widget = node.Widget();
    if (widget == nullptr) {
        return;
    }
    if (node.DataStyle != DATA_STYLE_NONE) {
        widget->SetDataStyle(node.DataStyle);
        widget->SetData(BuildNodeData(node));
    }
    UpdateNodeValueText(node);
    UpdateNodeFocusable(node);
    UpdateNodeState(node);
}

void UpdateNodeTree(UI_NODE* root) {
    if (root == nullptr || root->Dormant || !root->View) {
        return;
    }
    switch (std::exchange(root->DirtyFlags, NODE_CLEAN)) {
    case NODE_DIRTY_REBUILD:
        RebuildNodeWidgets(*root);
        return;
    case NODE_DIRTY_REFRESH:
        RefreshNode(*root);
        break;
    case NODE_DIRTY_VALUE:
        UpdateNodeValueText(*root);
        UpdateNodeState(*root);
        break;
    case NODE_DIRTY_STATE:
        UpdateNodeState(*root);
        break;
    case NODE_CLEAN:
        break;
    }
    for (size_t i = 0; i < root->Children.size(); ++i) {
        UpdateNodeTree(root->Children[i].get());
    }
}

void RegisterNodeTreeFocus(UI_NODE& root) {
    if (root.Dormant) {
        return;
    }
    if (CWidget* widget = root.Widget()) {
        widget->RegisterFocus();
    }
    for (const NodePtr& child : root.Children) {
        RegisterNodeTreeFocus(*child);
    }
}
