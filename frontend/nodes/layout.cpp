#include "frontend/nodes/layout.h"

#include <iterator>

namespace {

constexpr PropertyCode PROP_GRAPH_RESERVED_FIRST = 362;
constexpr PropertyCode PROP_GRAPH_RESERVED_SECOND = 363;
constexpr PropertyCode PROP_EDITOR_RESERVED_WIDTH = 537;
constexpr PropertyCode PROP_EDITOR_RESERVED_HEIGHT = 538;

// The containers scale their own margins and spacings.
PropertyValue ScaleToScreen(PropertyCode code, PropertyValue value) {
    switch (code) {
    case PROP_X:
    case PROP_WIDTH:
    case PROP_MARGIN_X:
    case PROP_TEXT_X:
    case PROP_TEXT_RIGHT_INSET:
    case PROP_BUTTON_ICON_SIZE:
    case PROP_BUTTON_WIDTH:
    case PROP_GRAPH_RESERVED_FIRST:
    case PROP_GRAPH_RESERVED_SECOND:
    case PROP_GRAPH_OFFSET_X:
    case PROP_GRAPH_OFFSET_Y:
    case PROP_TITLE_X:
    case PROP_TITLE_Y:
    case PROP_DROP_DOWN_ARROW_WIDTH:
    case PROP_EDITOR_FIELD_WIDTH:
    case PROP_EDITOR_RESERVED_WIDTH:
        return ScaleX(value.AsInt());
    case PROP_Y:
    case PROP_HEIGHT:
    case PROP_MARGIN_Y:
    case PROP_FONT_SIZE:
    case PROP_LABEL_MIN_HEIGHT:
    case PROP_DROP_DOWN_ARROW_HEIGHT:
    case PROP_EDITOR_FIELD_HEIGHT:
    case PROP_EDITOR_RESERVED_HEIGHT:
        return ScaleY(value.AsInt());
    default:
        return value;
    }
}

void AppendGeometry(UI_NODE& node, const LAYOUT_PROPERTY_RECORD::Geometry& place) {
    const std::pair<PropertyCode, int16_t> parts[] = {
        {PROP_X, place.x}, {PROP_Y, place.y}, {PROP_WIDTH, place.width}, {PROP_HEIGHT, place.height}};
    for (const auto& [code, value] : parts) {
        if (value != LAYOUT_PROPERTY_RECORD::Geometry::UNSET) {
            AppendNodeProperty(node, code, value);
        }
    }
}

void AppendStyle(UI_NODE& node, std::span<const LAYOUT_PROPERTY_RECORD> style) {
    for (const LAYOUT_PROPERTY_RECORD& record : style) {
        if (record.Group != nullptr) {
            AppendStyle(node, {record.Group, record.GroupSize});
        } else if (record.Property.Code != 0) {
            AppendNodeProperty(node, record.Property.Code, record.Property.Value);
        } else {
            AppendGeometry(node, record.Place);
        }
    }
}

bool ShowsOptions(WIDGET_TYPE widget) {
    return widget == WIDGET_TYPE_LIST_BOX || widget == WIDGET_TYPE_DROP_DOWN;
}

CONTENT_TYPE ContentOf(const LAYOUT_NODE_RECORD& record) {
    if (record.Content != CONTENT_NONE) {
        return record.Content;
    }
    if (record.Widget == WIDGET_TYPE_PUSH_BUTTON && record.Handler) {
        return CONTENT_BUTTON;
    }
    return record.Text != 0 || record.Widget == WIDGET_TYPE_TEXT_LABEL ? CONTENT_TEXT : CONTENT_NONE;
}

DisplayStyle DisplayStyleOf(const LAYOUT_NODE_RECORD& record) {
    if (record.Display != DISPLAY_STYLE_NONE) {
        return record.Display;
    }
    if (record.Text != 0 || record.Widget == WIDGET_TYPE_TEXT_LABEL || record.Widget == WIDGET_TYPE_PUSH_BUTTON) {
        return DISPLAY_STYLE_STRING;
    }
    return ShowsOptions(record.Widget) ? DISPLAY_STYLE_OPTION : DISPLAY_STYLE_NONE;
}

bool IsPassive(CONTENT_TYPE content) {
    return content == CONTENT_NONE || content == CONTENT_TEXT || content == CONTENT_LABEL;
}

} // namespace

void AppendNodeProperty(UI_NODE& node, PropertyCode code, PropertyValue value) {
    node.Properties.push_back({code, ScaleToScreen(code, value)});
}

void BuildNodeProperties(UI_NODE& node, std::span<const LAYOUT_PROPERTY_RECORD> style) {
    node.Properties.clear();
    AppendStyle(node, style);
}

void ApplyStyleTable(UI_NODE& root, std::span<const StyleGroup> table) {
    ForEachNode(root, [table](UI_NODE& node) {
        node.Raise(NODE_DIRTY_REFRESH);
        const auto group = std::find_if(table.begin(), table.end(),
                                        [&](const StyleGroup& entry) { return entry.Key == node.PropertyListId; });
        if (group != table.end()) {
            BuildNodeProperties(node, group->Style);
        }
    });
}

NodePtr BuildLayoutNode(const LAYOUT_NODE_RECORD& record) {
    auto node = std::make_unique<UI_NODE>();
    node->NodeId = record.Name.Id;
    node->PropertyListId = record.Name.Key;
    node->WidgetType = record.Widget;
    node->ContentType = ContentOf(record);
    node->DisplayStyle = DisplayStyleOf(record);
    node->DataStyle = ShowsOptions(record.Widget) ? DATA_STYLE_OPTION_LIST : record.Data;
    node->Item.TextId = record.Text;
    node->Item.Handler = record.Handler;
    node->HasCallback = record.Handler || !IsPassive(node->ContentType);
    BuildNodeProperties(*node, record.Style);
    return node;
}

UI_NODE& AppendLayoutNode(UI_NODE& parent, const LAYOUT_NODE_RECORD& record) {
    return AppendChildNode(parent, BuildLayoutNode(record));
}

NodePtr BuildLayoutTree(std::span<const LAYOUT_NODE_RECORD> layout) {
    NodePtr root = BuildLayoutNode(layout.front());
    std::vector<UI_NODE*> built{root.get()};
    for (const LAYOUT_NODE_RECORD& record : layout.subspan(1)) {
        const auto parent = std::find_if(built.begin(), built.end(),
                                         [&](const UI_NODE* node) { return node->NodeId == record.Parent.Id; });
        if (parent != built.end()) {
            built.push_back(&AppendLayoutNode(**parent, record));
        }
    }
    return root;
}

std::vector<LAYOUT_NODE_RECORD> RemoveLayoutEntry(std::span<const LAYOUT_NODE_RECORD> layout, NodeName name) {
    std::vector<LAYOUT_NODE_RECORD> remaining;
    std::copy_if(layout.begin(), layout.end(), std::back_inserter(remaining),
                 [name](const LAYOUT_NODE_RECORD& record) { return record.Name.Id != name.Id; });
    return remaining;
}

UI_NODE& NodeNamed(UI_NODE& root, NodeName name) {
    return root.PropertyListId == name.Key ? root : *FindNodeById(root, name.Key);
}
