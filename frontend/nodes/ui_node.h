// Every screen and dialog is a tree of nodes. A node binds one widget to one piece of content: a part of an engine
// page, or an item of a static layout.
#pragma once

#include "core/setup_data/records.h"
#include "forms/ifr/options.h"
#include "frontend/nodes/content_types.h"
#include "frontend/nodes/item_data.h"
#include "gui/view/view.h"
#include "gui/widget_base/widget.h"
#include "gui/widgets/widget_types.h"

#include <algorithm>
#include <memory>
#include <vector>

struct ExpandedControl;

enum UI_NODE_TAG : uint32_t {
    UI_NODE_TAG_STATEMENT = 4096,
    UI_NODE_TAG_ITEM = 4097,
};

// How much of a node UpdateNodeTree has to bring up to date. Each level includes those below it.
enum NODE_DIRTY_LEVEL : uint8_t {
    NODE_CLEAN = 0,
    NODE_DIRTY_STATE = 1,
    NODE_DIRTY_VALUE = 2,
    NODE_DIRTY_REFRESH = 4, // the data record too
    NODE_DIRTY_REBUILD = 8, // new widgets for the whole subtree
};

// What a node shows. Every one is the base of a UI_NODE, and the owner context of that node's widget.
struct UI_NODE_INFO {
    UI_NODE_TAG Tag = UI_NODE_TAG_ITEM;
    CONTENT_TYPE ContentType = CONTENT_NONE;
    UI_ITEM_DATA Item;

    // The engine's records, which stay in place while setup runs. The control of an expanded row lies in Expansion.
    SETUP_CONTROL_RECORD* Control = nullptr;
    const SETUP_PAGE_RECORD* Page = nullptr;
    std::shared_ptr<ExpandedControl> Expansion;
    OPTION_LIST OptionCache; // the options that a drop-down shows

    // What the widget was last given.
    WidgetState State = WIDGET_STATE_NORMAL;
    TypedValue ValueText;

    // In ticks of the page timer; 0 for a node that does not refresh by itself.
    uint8_t RefreshCountdown = 0;
    uint8_t RefreshInterval = 0; // only where the front end chooses it, and not the form

    // Of a page node: the page that it was built for.
    uint16_t PageId = 0;
    uint16_t PageKey = 0; // the form id
};

using NodePtr = std::unique_ptr<UI_NODE>;

struct UI_NODE : UI_NODE_INFO {
    WIDGET_TYPE WidgetType = WIDGET_TYPE_PAGE;
    ::DisplayStyle DisplayStyle = DISPLAY_STYLE_NONE;
    ::DataStyle DataStyle = DATA_STYLE_NONE;
    std::vector<PROPERTY_LIST_ENTRY> Properties;
    uint32_t PropertyListId = 0; // the key of FindNodeById and of the style tables
    uint32_t NodeId = 0;
    NODE_DIRTY_LEVEL DirtyFlags = NODE_DIRTY_REFRESH;
    bool HasCallback = false;
    bool Dormant = false; // a hidden form page: it gets no widgets and no updates until it is shown

    UI_NODE* Parent = nullptr;
    std::vector<NodePtr> Children;

    // The desktop owns the view, and the view its widget. Null until the tree has been shown.
    WeakRef<CView> View;

    CWidget* Widget() const { return View ? View->GetWidget() : nullptr; }

    // For an owner that knows which class its WidgetType stands for.
    template <typename Class>
    Class* WidgetAs() const {
        return static_cast<Class*>(Widget());
    }

    void Raise(NODE_DIRTY_LEVEL level) { DirtyFlags = std::max(DirtyFlags, level); }
    const UI_NODE& Root() const;
};

UI_NODE& AppendChildNode(UI_NODE& parent, NodePtr child);

// Removes nodes and their widgets. The memory lasts until the main loop's turn ends, so a handler may remove the very
// node that it was called for.
void RemoveChildNode(UI_NODE& child);
void RemoveChildNodes(UI_NODE& parent);

// The first node below `root`, depth first, whose PropertyListId is `key`.
UI_NODE* FindNodeById(UI_NODE& root, uint32_t key);

// The node of the tree that `info` belongs to. `info` is only compared, so it may be null or stale.
UI_NODE* FindNodeByControl(const UI_NODE_INFO* info, UI_NODE& root);

template <typename Visitor>
void ForEachNode(UI_NODE& root, const Visitor& visit) {
    visit(root);
    for (size_t i = 0; i < root.Children.size(); ++i) {
        ForEachNode(*root.Children[i], visit);
    }
}

// Takes the widgets of a subtree off the screen. The nodes stay.
void DetachNodeTreeWidgets(UI_NODE& node);

// Puts a tree into the front end's keeping in place of the one that `global` points to. The global is kept pointing at
// the tree, and turns null when the tree is freed, at the latest when setup ends.
UI_NODE& InstallNodeTree(UI_NODE*& global, NodePtr tree);

// Like RemoveChildNode, for an installed tree. It does nothing for null.
void FreeNodeTree(UI_NODE*& global);

// Gives back the memory of removed nodes; no handler may be running.
void ReleaseRemovedNodes();

void FreeAllNodeTrees();
