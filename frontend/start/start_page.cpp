#include "frontend/start/start_page.h"

#include "frontend/actions/launching.h"
#include "frontend/nodes/screens.h"
#include "frontend/run/setup_entry.h"
#include "frontend/theme.h"
#include "gui/app/application.h"
#include "platform/variables.h"
#include "resources/strings/start_page.h"

#include <array>
#include <numeric>

UI_NODE* gStartPageTree = nullptr;

namespace {

constexpr char16_t TILE_ORDER_NAME[] = u"FPLayoutOrder";
constexpr EFI_GUID TILE_ORDER_GUID = "4DB88A62-6721-47A0-9082-280B00323594"_guid;

constexpr Color FOOTER_TEXT = 0xFF404040;

// The pictures are firmware files of their own, numbered in the low digits of the GUID's first group.
constexpr EFI_GUID BACKGROUND_FILE = "3C1F7A00-94D2-4B6E-8A57-E1C09B2D46F3"_guid;

enum TileLook : uint32_t { TILE_NORMAL, TILE_HOVER, TILE_FOCUSED };

constexpr EFI_GUID TileFile(uint32_t record, TileLook look) {
    EFI_GUID file = BACKGROUND_FILE;
    file.Data1 += record << 4 | look;
    return file;
}

void EnterSetupAction() {
    EnterSetupFirstTime();
}

void LeaveFrontEndAction() {
    CGuiApplication::GetInstance().Quit();
}

void LaunchShellAction() {
    LaunchShell(u"shell.efi");
    ReturnToCurrentPage();
}

constexpr NodeName ROOT{40, 256};
constexpr NodeName TILE_LIST{42, 258};

// A name that is too long for one line wraps beside the tile's picture, rather than running past the tile's edge.
constexpr theme::Style TILE = {theme::TEXT_BUTTON, Box(0, 170, 195, 122),   {PROP_FONT_SIZE, 16},
                               {PROP_TEXT_X, 72},  {PROP_AUTO_SIZE, false}, {PROP_TEXT_COLOR_HOVER, theme::TEXT}};

// clang-format off
constexpr LAYOUT_NODE_RECORD LAYOUT[] = {
    {.Name = ROOT, .Content = CONTENT_START_PAGE, .Style = {FULL_SCREEN}},
    {.Name = {41, 257}, .Parent = ROOT, .Widget = WIDGET_TYPE_IMAGE,
     .Style = {FULL_SCREEN, {PROP_IMAGE, BACKGROUND_FILE}}},
    {.Name = TILE_LIST, .Parent = ROOT, .Widget = WIDGET_TYPE_REORDER_LIST, .Content = CONTENT_TILE_ORDER,
     .Display = DISPLAY_STYLE_OPTION,
     .Style = {Box(90, 105, 844, 508), {PROP_ORIENTATION, ORIENTATION_HORIZONTAL}, {PROP_LIST_START, 10},
               {PROP_LIST_SPACING, 10}}},
    {.Name = {43, 259}, .Parent = ROOT, .Widget = WIDGET_TYPE_TEXT_LABEL, .Content = CONTENT_LABEL,
     .Text = STRING_START_HINT,
     .Style = {theme::PARAGRAPH, At(90, 705), {PROP_WIDTH, 400}, {PROP_TEXT_COLOR, FOOTER_TEXT}}},
    {.Name = {44, 260}, .Parent = ROOT, .Widget = WIDGET_TYPE_TEXT_LABEL, .Content = CONTENT_LABEL,
     .Text = STRING_START_TITLE, .Style = {theme::PAGE_TITLE, At(90, 50)}},

    // "FPLayoutOrder" names these by their position in this table.
    {.Name = {45, 261}, .Parent = TILE_LIST, .Widget = WIDGET_TYPE_PUSH_BUTTON, .Content = CONTENT_SETUP_TILE,
     .Text = STRING_SETUP_TILE, .Handler = EnterSetupAction, .Style = {TILE}},
    {.Name = {46, 262}, .Parent = TILE_LIST, .Widget = WIDGET_TYPE_PUSH_BUTTON, .Content = CONTENT_LEAVE_TILE,
     .Text = STRING_LEAVE_TILE, .Handler = LeaveFrontEndAction, .Style = {TILE}},
    {.Name = {47, 263}, .Parent = TILE_LIST, .Widget = WIDGET_TYPE_PUSH_BUTTON, .Content = CONTENT_SHELL_TILE,
     .Text = STRING_SHELL_TILE, .Handler = LaunchShellAction, .Style = {TILE}},
    {.Name = {48, 264}, .Parent = TILE_LIST, .Widget = WIDGET_TYPE_PUSH_BUTTON, .Content = CONTENT_BOOT_ORDER_TILE,
     .Text = STRING_BOOT_PAGE_ORDER, .Handler = ShowBootOrderPage, .Style = {TILE}},
    {.Name = {49, 265}, .Parent = TILE_LIST, .Widget = WIDGET_TYPE_PUSH_BUTTON, .Content = CONTENT_BBS_TILE,
     .Text = STRING_BBS_PAGE_TITLE, .Handler = ShowBbsMenuPage, .Style = {TILE}},
};
// clang-format on

constexpr uint16_t FIRST_TILE_RECORD = 5;

using TileOrder = std::array<uint16_t, std::size(LAYOUT) - FIRST_TILE_RECORD>;

bool gTileOrderSaved = false;

// A stored order that would lose a tile, or show one twice, gives way to that of the table.
TileOrder ReadTileOrder() {
    TileOrder standard;
    std::iota(standard.begin(), standard.end(), FIRST_TILE_RECORD);
    const TileOrder stored = ReadVariableAs<TileOrder>(TILE_ORDER_NAME, TILE_ORDER_GUID).value_or(standard);
    return std::is_permutation(stored.begin(), stored.end(), standard.begin()) ? stored : standard;
}

void AppendTile(UI_NODE& list, uint16_t record) {
    UI_NODE& tile = AppendChildNode(list, BuildLayoutNode(LAYOUT[record]));
    tile.Item.Number = record;
    AppendNodeProperty(tile, PROP_IMAGE, TileFile(record, TILE_NORMAL));
    AppendNodeProperty(tile, PROP_IMAGE_HOVER, TileFile(record, TILE_HOVER));
    AppendNodeProperty(tile, PROP_IMAGE_FOCUSED, TileFile(record, TILE_FOCUSED));
    AppendNodeProperty(tile, PROP_IMAGE_HOVER_FOCUSED, TileFile(record, TILE_FOCUSED));
}

} // namespace

void BuildStartPage() {
    UI_NODE& root = InstallNodeTree(gStartPageTree, BuildLayoutTree(std::span(LAYOUT).first(FIRST_TILE_RECORD)));
    for (const uint16_t record : ReadTileOrder()) {
        AppendTile(NodeNamed(root, TILE_LIST), record);
    }
    gTileOrderSaved = false;
}

void SaveStartPageOrder() {
    if (gStartPageTree == nullptr || std::exchange(gTileOrderSaved, true)) {
        return;
    }
    const std::vector<NodePtr>& tiles = NodeNamed(*gStartPageTree, TILE_LIST).Children;
    TileOrder order;
    std::transform(tiles.begin(), tiles.end(), order.begin(), [](const NodePtr& tile) { return tile->Item.Number; });
    WriteVariable(TILE_ORDER_NAME, TILE_ORDER_GUID, VARIABLE_STORED_RUNTIME, AsBytes(order));
}
