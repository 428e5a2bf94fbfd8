#include "frontend/nodes/node_refresh.h"

#include "frontend/advanced/advanced_mode.h"
#include "frontend/advanced/navigation.h"
#include "frontend/binding/refresh_countdowns.h"
#include "frontend/fan/fan_page.h"
#include "frontend/favorites/favorites.h"
#include "frontend/nodes/node_values.h"
#include "frontend/nodes/node_widgets.h"
#include "frontend/nodes/screens.h"
#include "frontend/simple/simple_mode.h"
#include "frontend/start/start_page.h"

namespace {

void RefreshRowPart(UI_NODE& part, PromptRefresh prompts) {
    const bool compared =
        part.ContentType == CONTENT_VALUE || (part.ContentType == CONTENT_PROMPT && prompts == PromptRefresh::Include);
    if (!compared) {
        return;
    }
    // The options of a drop-down may have changed even where its index has not.
    if (part.WidgetType == WIDGET_TYPE_DROP_DOWN) {
        part.Raise(NODE_DIRTY_REFRESH);
    } else if (ReadNodeValue(part) != part.ValueText) {
        part.Raise(NODE_DIRTY_VALUE);
    }
}

} // namespace

void RefreshNodeValues(UI_NODE* root) {
    if (root == nullptr) {
        return;
    }
    ForEachNode(*root, [](UI_NODE& node) {
        if (node.DataStyle != DATA_STYLE_NONE) {
            node.Raise(NODE_DIRTY_REFRESH);
        } else if (node.DisplayStyle != DISPLAY_STYLE_NONE) {
            node.Raise(NODE_DIRTY_VALUE);
        } else if (node.Control != nullptr) {
            node.Raise(NODE_DIRTY_STATE);
        }
    });
}

void RefreshStatementRow(UI_NODE& row, PromptRefresh prompts) {
    if (row.Control == nullptr) {
        return;
    }
    const WidgetState state = ComputeNodeState(row);
    if (state != row.State) {
        row.Raise(NODE_DIRTY_STATE);
    }
    for (const NodePtr& part : row.Children) {
        if (state != part->State) {
            part->Raise(NODE_DIRTY_STATE);
        }
        RefreshRowPart(*part, prompts);
    }
}

UI_NODE* FindStatementListNode(UI_NODE& node) {
    if (node.ContentType == CONTENT_STATEMENT_LIST) {
        return &node;
    }
    for (const NodePtr& child : node.Children) {
        if (UI_NODE* list = child->Dormant ? nullptr : FindStatementListNode(*child)) {
            return list;
        }
    }
    return nullptr;
}

void RefreshPageRows(UI_NODE* page) {
    if (UI_NODE* list = page != nullptr ? FindStatementListNode(*page) : nullptr) {
        for (const NodePtr& row : list->Children) {
            RefreshStatementRow(*row, PromptRefresh::Include);
        }
    }
}

void RefreshTreeValues() {
    for (UI_NODE* tree : {gAdvancedModeTree, gSimpleModeTree, gFanPageTree, gFavoritesDialog}) {
        RefreshNodeValues(tree);
    }
}

void RefreshAllTrees() {
    if (gCurrentFormPageNode != nullptr) {
        RefreshLiveReadings(*gCurrentFormPageNode);
    }
    for (UI_NODE* tree : {gStartPageTree, gBootOrderPageTree, gBbsMenuTree}) {
        RefreshNodeValues(tree);
    }
    RefreshTreeValues();
}

void RefreshAfterChange() {
    RefreshPageRows(gCurrentPageTree == gAdvancedModeTree ? gCurrentFormPageNode : gCurrentPageTree);
    UpdateNodeTree(gCurrentPageTree);
}
