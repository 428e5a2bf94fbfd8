// Screens as data: constant tables of nodes and of their properties, drawn for 1024 x 768 and scaled to the screen.
//
//     constexpr NodeName FRAME{62, 4096};
//     constexpr NodeName TITLE{65, 4099};
//     constexpr LAYOUT_NODE_RECORD LAYOUT[] = {
//         {.Name = FRAME, .Widget = WIDGET_TYPE_POPUP_PAGE, .Content = CONTENT_DIALOG_FRAME, .Style = {FULL_SCREEN}},
//         {.Name = TITLE, .Parent = FRAME, .Widget = WIDGET_TYPE_TEXT_LABEL, .Text = STRING_ERROR,
//          .Style = {theme::DIALOG_TITLE, At(225, 239), {PROP_WIDTH, 600}}},
//     };
//     InstallNodeTree(gMyTree, BuildLayoutTree(LAYOUT));
#pragma once

#include "frontend/nodes/ui_node.h"
#include "gui/base/screen_scale.h"
#include "gui/widgets/widget_properties.h"

#include <initializer_list>
#include <span>

// One property, a position and size, or a shared group of further records. Later records override earlier ones.
struct LAYOUT_PROPERTY_RECORD {
    struct Geometry {
        static constexpr int16_t UNSET = INT16_MIN;
        int16_t x = UNSET;
        int16_t y = UNSET;
        int16_t width = UNSET;
        int16_t height = UNSET;
    };

    constexpr LAYOUT_PROPERTY_RECORD(PropertyCode code, PropertyValue value) : Property{code, value} {}
    constexpr explicit LAYOUT_PROPERTY_RECORD(Geometry place) : Place(place) {}
    template <size_t COUNT>
    constexpr LAYOUT_PROPERTY_RECORD(const LAYOUT_PROPERTY_RECORD (&group)[COUNT]) : Group(group), GroupSize(COUNT) {}

    PROPERTY_LIST_ENTRY Property;
    Geometry Place;
    const LAYOUT_PROPERTY_RECORD* Group = nullptr;
    size_t GroupSize = 0;
};

constexpr LAYOUT_PROPERTY_RECORD Box(int16_t x, int16_t y, int16_t width, int16_t height) {
    return LAYOUT_PROPERTY_RECORD({x, y, width, height});
}

constexpr LAYOUT_PROPERTY_RECORD At(int16_t x, int16_t y) {
    return LAYOUT_PROPERTY_RECORD(LAYOUT_PROPERTY_RECORD::Geometry{.x = x, .y = y});
}

constexpr LAYOUT_PROPERTY_RECORD Size(int16_t width, int16_t height) {
    return LAYOUT_PROPERTY_RECORD(LAYOUT_PROPERTY_RECORD::Geometry{.width = width, .height = height});
}

inline constexpr LAYOUT_PROPERTY_RECORD FULL_SCREEN = Box(0, 0, DESIGN_SCREEN_WIDTH, DESIGN_SCREEN_HEIGHT);

// Children name their parent by the id; code finds a node by the key. Both hold only within one table.
struct NodeName {
    uint32_t Id = 0;
    uint32_t Key = 0;
};

// Whatever a record leaves out follows from the rest: labels and buttons show a text, list boxes and drop-downs an
// option list; a button with a handler is CONTENT_BUTTON and anything else with a text CONTENT_TEXT.
struct LAYOUT_NODE_RECORD {
    NodeName Name{};
    NodeName Parent{}; // the first earlier record with this id; none for the root
    WIDGET_TYPE Widget = WIDGET_TYPE_PAGE;
    CONTENT_TYPE Content = CONTENT_NONE;
    EFI_STRING_ID Text = 0;
    ItemHandler Handler{};
    DisplayStyle Display = DISPLAY_STYLE_NONE;
    DataStyle Data = DATA_STYLE_NONE;
    std::initializer_list<LAYOUT_PROPERTY_RECORD> Style{};
};

// The look of all generated nodes that carry this PropertyListId.
struct StyleGroup {
    uint32_t Key = 0;
    std::initializer_list<LAYOUT_PROPERTY_RECORD> Style{};
};

// One node, for rows that are generated from a template record. Its Parent is not looked at.
NodePtr BuildLayoutNode(const LAYOUT_NODE_RECORD& record);

UI_NODE& AppendLayoutNode(UI_NODE& parent, const LAYOUT_NODE_RECORD& record);
// The first record is the root.
NodePtr BuildLayoutTree(std::span<const LAYOUT_NODE_RECORD> layout);

// A copy of the table without the records of that name.
std::vector<LAYOUT_NODE_RECORD> RemoveLayoutEntry(std::span<const LAYOUT_NODE_RECORD> layout, NodeName name);

// The node of a record that the tree is known to have been built with.
UI_NODE& NodeNamed(UI_NODE& root, NodeName name);

// Both scale the values to the screen. They take effect when the node's widget is next created.
void BuildNodeProperties(UI_NODE& node, std::span<const LAYOUT_PROPERTY_RECORD> style);
void AppendNodeProperty(UI_NODE& node, PropertyCode code, PropertyValue value);

// Gives each node of the subtree the properties of the group with its key, if there is one, and marks it for a refresh.
void ApplyStyleTable(UI_NODE& root, std::span<const StyleGroup> table);
