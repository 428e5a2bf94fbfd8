#include "frontend/nodes/ui_node.h"

namespace {

struct InstalledTree {
    UI_NODE** global;
    NodePtr tree;
};

std::vector<InstalledTree> gInstalledTrees;
std::vector<NodePtr> gRemovedNodes;

void Retire(NodePtr node) {
    DetachNodeTreeWidgets(*node);
    node->Parent = nullptr;
    gRemovedNodes.push_back(std::move(node));
}

} // namespace

const UI_NODE& UI_NODE::Root() const {
    return Parent != nullptr ? Parent->Root() : *this;
}

UI_NODE& AppendChildNode(UI_NODE& parent, NodePtr child) {
    child->Parent = &parent;
    return *parent.Children.emplace_back(std::move(child));
}

void RemoveChildNode(UI_NODE& child) {
    if (child.Parent == nullptr) {
        return;
    }
    std::vector<NodePtr>& siblings = child.Parent->Children;
    const auto place =
        std::find_if(siblings.begin(), siblings.end(), [&](const NodePtr& node) { return node.get() == &child; });
    NodePtr removed = std::move(*place);
    siblings.erase(place);
    Retire(std::move(removed));
}

void RemoveChildNodes(UI_NODE& parent) {
    // From the last, so that the container has nothing to move up.
    while (!parent.Children.empty()) {
        NodePtr removed = std::move(parent.Children.back());
        parent.Children.pop_back();
        Retire(std::move(removed));
    }
}

UI_NODE* FindNodeById(UI_NODE& root, uint32_t key) {
    for (const NodePtr& child : root.Children) {
        if (child->PropertyListId == key) {
            return child.get();
        }
        if (UI_NODE* found = FindNodeById(*child, key)) {
            return found;
        }
    }
    return nullptr;
}

UI_NODE* FindNodeByControl(const UI_NODE_INFO* info, UI_NODE& root) {
    if (info == &root) {
        return &root;
    }
    for (const NodePtr& child : root.Children) {
        if (UI_NODE* found = FindNodeByControl(info, *child)) {
            return found;
        }
    }
    return nullptr;
}

void DetachNodeTreeWidgets(UI_NODE& node) {
    // The descendants' views go with it, and their weak references turn null.
    if (node.View) {
        node.View->Remove();
    }
}

UI_NODE& InstallNodeTree(UI_NODE*& global, NodePtr tree) {
    FreeNodeTree(global);
    global = tree.get();
    gInstalledTrees.push_back({&global, std::move(tree)});
    return *global;
}

void FreeNodeTree(UI_NODE*& global) {
    const auto installed = std::find_if(gInstalledTrees.begin(), gInstalledTrees.end(),
                                        [&](const InstalledTree& entry) { return entry.global == &global; });
    if (installed == gInstalledTrees.end()) {
        return;
    }
    NodePtr tree = std::move(installed->tree);
    gInstalledTrees.erase(installed);
    global = nullptr;
    Retire(std::move(tree));
}

void ReleaseRemovedNodes() {
    gRemovedNodes.clear();
}

void FreeAllNodeTrees() {
    while (!gInstalledTrees.empty()) {
        FreeNodeTree(*gInstalledTrees.back().global);
    }
    ReleaseRemovedNodes();
}
