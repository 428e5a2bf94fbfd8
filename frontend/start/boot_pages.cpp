// The two pages behind the start page: one rearranges "BootOrder", the other boots an entry at once.

#include "core/boot/boot_menu.h"
#include "core/dialogs/boot_popup.h"
#include "frontend/binding/pending_boot_order.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/nodes/screens.h"
#include "frontend/start/boot_rows.h"
#include "frontend/start/start_page.h"
#include "platform/variables.h"
#include "resources/strings/start_page.h"

UI_NODE* gBootOrderPageTree = nullptr;
UI_NODE* gBbsMenuTree = nullptr;

namespace {

constexpr BootRowKeys ROW_KEYS = {.floppy = 65547, .hardDisk = 65543, .cdRom = 65546, .usb = 65544};
constexpr int16_t ORDER_ROW_WIDTH = 604;

std::vector<uint16_t> StoredBootOrder() {
    PoolBytes bytes;
    ReadVariable(u"BootOrder", EFI_GLOBAL_VARIABLE_GUID, bytes);
    std::vector<uint16_t> order(bytes.size() / sizeof(uint16_t));
    CopyBytes({reinterpret_cast<uint8_t*>(order.data()), order.size() * sizeof(uint16_t)}, bytes);
    return order;
}

// This page writes the variable itself, so it must not start from the working value, which leaves out disabled options.
void BootOrderDragged(const NodeEvent& event) {
    gPendingBootOrder = StoredBootOrder();
    RearrangePendingBootOrder(event.node.Item.As<ITEM_ORDER>().Identifiers);
}

void ConfirmLeaveBootOrder() {
    ShowActionBox(ENGINE_MESSAGE_SAVE_AND_EXIT, MSGBOX_ACTION_SAVE_BOOT_ORDER);
}

void ConfirmLeaveBbsMenu() {
    ShowActionBox(ENGINE_MESSAGE_SAVE_AND_EXIT, MSGBOX_ACTION_START_PAGE);
}

constexpr theme::Style BACKGROUND = {FULL_SCREEN, {PROP_IMAGE_ID, PICTURE_BACKGROUND}};
constexpr theme::Style TITLE = {theme::PAGE_TITLE, At(150, 50)};
constexpr theme::Style BACK_BUTTON = {Box(90, 52, 44, 44),
                                      {PROP_IMAGE_ID, PICTURE_PAGE_BACK},
                                      {PROP_IMAGE_ID_HOVER, PICTURE_PAGE_BACK_HOVER},
                                      {PROP_IMAGE_ID_FOCUSED, PICTURE_PAGE_BACK_FOCUSED},
                                      {PROP_IMAGE_ID_HOVER_FOCUSED, PICTURE_PAGE_BACK_FOCUSED}};

constexpr NodeName ORDER_PAGE{50, 65536};
constexpr NodeName ORDER_MENU{54, 65540};
constexpr NodeName ORDER_LIST{56, 65542};
constexpr NodeName BBS_PAGE{57, 16};
constexpr NodeName BBS_LIST{61, 20};

// clang-format off
constexpr LAYOUT_NODE_RECORD ORDER_LAYOUT[] = {
    {.Name = ORDER_PAGE, .Content = CONTENT_BOOT_ORDER_PAGE, .Style = {FULL_SCREEN}},
    {.Name = {51, 65537}, .Parent = ORDER_PAGE, .Widget = WIDGET_TYPE_IMAGE, .Style = {BACKGROUND}},
    {.Name = {52, 65538}, .Parent = ORDER_PAGE, .Widget = WIDGET_TYPE_PUSH_BUTTON, .Content = CONTENT_BOOT_ORDER_BACK,
     .Handler = ConfirmLeaveBootOrder, .Style = {BACK_BUTTON}},
    {.Name = {53, 65539}, .Parent = ORDER_PAGE, .Widget = WIDGET_TYPE_TEXT_LABEL, .Content = CONTENT_LABEL,
     .Text = STRING_BOOT_PAGE_TITLE, .Style = {TITLE}},
    {.Name = ORDER_MENU, .Parent = ORDER_PAGE, .Widget = WIDGET_TYPE_VERTICAL_LIST, .Content = CONTENT_BOOT_ORDER_MENU,
     .Style = {Box(90, 140, 220, 535)}},
    {.Name = {55, 65541}, .Parent = ORDER_MENU, .Widget = WIDGET_TYPE_PUSH_BUTTON, .Content = CONTENT_LABEL,
     .Text = STRING_BOOT_PAGE_ORDER,
     .Style = {theme::BOOT_ROW, {PROP_WIDTH, 220}, {PROP_FONT_SIZE, 16}, {PROP_TEXT_X, 16}}},
    {.Name = ORDER_LIST, .Parent = ORDER_PAGE, .Widget = WIDGET_TYPE_REORDER_LIST, .Content = CONTENT_BOOT_ORDER,
     .Handler = BootOrderDragged, .Display = DISPLAY_STYLE_OPTION,
     .Style = {Box(330, 140, ORDER_ROW_WIDTH, 535), theme::BOOT_LIST}},
};

constexpr LAYOUT_NODE_RECORD BBS_LAYOUT[] = {
    {.Name = BBS_PAGE, .Content = CONTENT_BBS_PAGE, .Style = {FULL_SCREEN}},
    {.Name = {58, 17}, .Parent = BBS_PAGE, .Widget = WIDGET_TYPE_IMAGE, .Style = {BACKGROUND}},
    {.Name = {59, 18}, .Parent = BBS_PAGE, .Widget = WIDGET_TYPE_PUSH_BUTTON, .Content = CONTENT_BBS_BACK,
     .Handler = ConfirmLeaveBbsMenu, .Style = {BACK_BUTTON}},
    {.Name = {60, 19}, .Parent = BBS_PAGE, .Widget = WIDGET_TYPE_TEXT_LABEL, .Content = CONTENT_LABEL,
     .Text = STRING_BBS_PAGE_TITLE, .Style = {TITLE}},
    {.Name = BBS_LIST, .Parent = BBS_PAGE, .Widget = WIDGET_TYPE_VERTICAL_LIST, .Content = CONTENT_BBS_LIST,
     .Style = {Box(90, 140, 860, 535), theme::BOOT_LIST}},
};

constexpr LAYOUT_NODE_RECORD BBS_ROW = {
    .Name = {.Key = 23}, .Widget = WIDGET_TYPE_PUSH_BUTTON, .Content = CONTENT_BOOT_ENTRY,
    .Style = {theme::BOOT_ROW, {PROP_WIDTH, 844}, {PROP_FONT_SIZE, 16}, {PROP_TEXT_X, 16}}};
// clang-format on

void FillBootOrderList() {
    UI_NODE& list = NodeNamed(*gBootOrderPageTree, ORDER_LIST);
    RemoveChildNodes(list);
    for (const uint16_t number : StoredBootOrder()) {
        if (FindBootOption(number) != nullptr) {
            AppendBootOptionRow(list, number, ROW_KEYS, ORDER_ROW_WIDTH);
        }
    }
    list.Raise(NODE_DIRTY_REBUILD);
}

} // namespace

void BuildBootOrderPage() {
    InstallNodeTree(gBootOrderPageTree, BuildLayoutTree(ORDER_LAYOUT));
    FillBootOrderList();
}

void BuildBbsMenuPage() {
    UI_NODE& list = NodeNamed(InstallNodeTree(gBbsMenuTree, BuildLayoutTree(BBS_LAYOUT)), BBS_LIST);
    BuildBootPopupList();
    for (const uint16_t entry : BootMenuEntriesInBootOrder()) {
        if (const char16_t* name = GetBootMenuEntryName(entry)) {
            UI_NODE& row = AppendChildNode(list, BuildLayoutNode(BBS_ROW));
            row.Item.Text = name;
            row.Item.Number = entry;
        }
    }
}

void ShowBootOrderPage() {
    // Setup may have saved another order since the page was built.
    gPendingBootOrder.clear();
    FillBootOrderList();
    ShowPage(gBootOrderPageTree);
}

void ShowBbsMenuPage() {
    ShowPage(gBbsMenuTree);
}
