// The dialog that edits the favourites: the questions of setup on the left, the chosen ones on the right.

#include "core/text/key_map.h"
#include "frontend/advanced/advanced_mode.h"
#include "frontend/advanced/form_ids.h"
#include "frontend/advanced/navigation.h"
#include "frontend/dialogs/tooltips.h"
#include "frontend/favorites/favorite_list.h"
#include "frontend/favorites/setup_tree.h"
#include "frontend/nodes/node_refresh.h"
#include "frontend/nodes/node_widgets.h"
#include "frontend/nodes/screens.h"
#include "frontend/texts.h"
#include "frontend/theme.h"
#include "gui/app/application.h"
#include "gui/containers/vertical_list.h"
#include "gui/widgets/favorite_item.h"
#include "resources/strings/favorites.h"

UI_NODE* gFavoritesDialog = nullptr;

namespace {

constexpr NodeName FRAME{36864, 38912};
constexpr NodeName PAGE_PANEL{36870, 38918};
constexpr NodeName PAGE_BUTTONS{36871, 38919};
constexpr NodeName TREE_PANEL{36872, 38921};
constexpr NodeName TREE_TOOLS{36876, 38926};
constexpr NodeName FOLD_BUTTON{36880, 38930};
constexpr NodeName FOLD_CAPTION{36881, 38931};
constexpr NodeName FAVORITES_PANEL{36874, 38923};
constexpr NodeName FAVORITES_LIST{36875, 38924};
constexpr NodeName BUTTON_BAR{36887, 38937};
constexpr NodeName HELP{36888, 38938};

constexpr Color HELP_TEXT = 0xFFB5B5B6;
// The list holds whole items, so that no item is cut at either end, however far it has scrolled.
constexpr int32_t FAVORITE_ITEM_HEIGHT = 23;
constexpr int32_t FAVORITES_LIST_HEIGHT = 16 * FAVORITE_ITEM_HEIGHT;
constexpr Color ITEM_FOCUSED = 0x55FFFFFF;
constexpr Color ITEM_HOVER = 0x33FFFFFF;

constexpr LAYOUT_NODE_RECORD FAVORITE_ITEM = {.Name = {.Key = 38925},
                                              .Widget = WIDGET_TYPE_FAVORITE_ITEM,
                                              .Style = {theme::LABEL,
                                                        Size(362, FAVORITE_ITEM_HEIGHT),
                                                        {PROP_TEXT_X, 8},
                                                        {PROP_BACK_COLOR_FOCUSED, ITEM_FOCUSED},
                                                        {PROP_BACK_COLOR_HOVER_FOCUSED, ITEM_FOCUSED},
                                                        {PROP_BACK_COLOR_HOVER, ITEM_HOVER},
                                                        {PROP_FAV_MARKER_ICON, PICTURE_FAVORITE_REMOVE},
                                                        {PROP_FAV_MARKER_ICON_HOT, PICTURE_FAVORITE_REMOVE_HOT}}};

bool gTreeExpanded = false;

UI_NODE& Node(NodeName name) {
    return NodeNamed(*gFavoritesDialog, name);
}

// The favourites page may be the one below the dialog, and must not go on showing the old list.
void CloseFavoritesDialog() {
    ReturnToCurrentPage();
    if (gFavoritesChanged && gCurrentFormPageNode != nullptr && gCurrentFormPageNode->PageKey == FORM_ID_FAVORITES) {
        FocusTab(FORM_ID_FAVORITES);
    }
}

void FavoritesFrameHandler(const NodeEvent& event) {
    if (event.code == WIDGET_EVENT_CANCEL) {
        CloseFavoritesDialog();
    }
}

void ShowHelpText(EFI_STRING_ID id, const std::u16string& text) {
    UI_NODE& label = Node(HELP);
    label.Item.TextId = id;
    label.Item.Text = text;
    UpdateNodeValueText(label);
}

void ShowQuestionHelp(const SETUP_CONTROL_RECORD& control) {
    const std::u16string help = HiiText(control.HiiHandle, control.Help);
    if (!help.empty()) {
        ShowHelpText(0, help);
    }
}

void ShowOperatingHelp() {
    ShowHelpText(STRING_FAVORITES_HELP, {});
}

void FavoriteItemHandler(const NodeEvent& event);

// Brings the items in line with the list. Those that stay keep their widgets, and with them the scroll position.
void UpdateFavoritesList() {
    UI_NODE& list = Node(FAVORITES_LIST);
    const std::vector<SETUP_CONTROL_RECORD*> controls = FindFavoriteControls();
    size_t kept = 0;
    while (kept < list.Children.size()) {
        if (kept < controls.size() && list.Children[kept]->Control == controls[kept]) {
            ++kept;
        } else {
            RemoveChildNode(*list.Children[kept]);
        }
    }
    for (SETUP_CONTROL_RECORD* control : std::span(controls).subspan(kept)) {
        AppendQuestionItem(list, FAVORITE_ITEM, *control, FavoriteItemHandler);
    }
    if (list.View) {
        CreateNodeTreeWidgets(list);
    }
}

void RemoveFocusedFavorite(const UI_NODE& item) {
    const WeakRef<CView> previous = CView::FindPrevFocusable(item.View->GetPrevSibling());
    const WeakRef<CView> next = CView::FindNextFocusable(item.View->GetNextSibling());
    RemoveFavoriteEntry(*item.Control);
    UpdateFavoritesList();
    // Whatever takes the focus next tells about itself, if it can.
    ShowOperatingHelp();

    CView* heir = previous ? previous : next;
    CGuiApplication::GetInstance().SetFocus(heir != nullptr ? heir : CView::FindNextFocusable(Node(TREE_PANEL).View));
}

void FavoriteItemHandler(const NodeEvent& event) {
    if (event.code == WIDGET_EVENT_ROW_FOCUS) {
        ShowQuestionHelp(*event.node.Control);
    } else if (event.value == FAVORITE_REQUEST_OPEN) {
        ReturnToCurrentPage();
        ShowQuestion(*event.node.Control);
    } else {
        RemoveFocusedFavorite(event.node);
    }
}

void AddFavorite(const SETUP_CONTROL_RECORD& control) {
    if (AddFavoriteEntry(control)) {
        UpdateFavoritesList();
        // The new item must have found its place before the list can scroll to it.
        CDeferredCallList::GetInstance().RunPending();
        Node(FAVORITES_LIST).View->HandleKey(KEY_ACTION_SCROLL_TO_END);
    }
}

void TreeItemHandler(const NodeEvent& event) {
    if (event.value == WIDGET_EVENT_ROW_FOCUS) {
        ShowQuestionHelp(*event.node.Control);
    } else {
        AddFavorite(*event.node.Control);
    }
}

void PageButtonHandler(const NodeEvent& event) {
    ShowTreePage(Node(TREE_PANEL), event.node.Item.As<ITEM_PAGE_LINK>().FormId, TreeItemHandler);
}

// The tool buttons work on the tree, so the keys go back to it after each of them.
CView* FocusTree() {
    CView* item = CView::FindNextFocusable(FindVisibleTree(Node(TREE_PANEL)));
    if (item != nullptr) {
        CGuiApplication::GetInstance().SetFocus(item);
    }
    return item;
}

void SendKeyToTree(uint32_t action) {
    if (CView* item = FocusTree()) {
        item->HandleKey(action);
    }
}

void TreePageUp() {
    SendKeyToTree(ACTION_PAGE_UP);
}

void TreePageDown() {
    SendKeyToTree(ACTION_PAGE_DOWN);
}

// The pictures of a tool button follow each other: normal, hovered, focused.
void SetToolPictures(UI_NODE& button, uint16_t first) {
    const PROPERTY_LIST_ENTRY pictures[] = {{PROP_IMAGE_ID, first},
                                            {PROP_IMAGE_ID_HOVER, first + 1},
                                            {PROP_IMAGE_ID_FOCUSED, first + 2},
                                            {PROP_IMAGE_ID_HOVER_FOCUSED, first + 2}};
    if (CWidget* widget = button.Widget()) {
        widget->ApplyProperties(pictures);
        widget->UpdateLook();
    } else {
        button.Properties.insert(button.Properties.end(), std::begin(pictures), std::end(pictures));
    }
}

void ShowFoldState(bool expanded) {
    gTreeExpanded = expanded;
    SetToolPictures(Node(FOLD_BUTTON), expanded ? PICTURE_COLLAPSE_ALL : PICTURE_EXPAND_ALL);
    Node(FOLD_CAPTION).Item.TextId = expanded ? STRING_COLLAPSE_ALL : STRING_EXPAND_ALL;
    UpdateNodeValueText(Node(FOLD_CAPTION));
}

void ToggleExpandAll() {
    if (CView* tree = FindVisibleTree(Node(TREE_PANEL))) {
        tree->BroadcastMessage(gTreeExpanded ? GUI_MSG_COLLAPSE_ALL : GUI_MSG_EXPAND_ALL);
        tree->GetWidget()->GetContentView()->SetPosition(0, 0);
        ShowFoldState(!gTreeExpanded);
        // A folded item may have held the focus.
        FocusTree();
    }
}

void RecoverDefaultFavorites() {
    ResetFavoritesToDefaults();
    UpdateFavoritesList();
}

void DeleteAllFavorites() {
    ClearFavorites();
    UpdateFavoritesList();
}

constexpr NodeName PAGE_UP_BUTTON{36878, 38928};
constexpr NodeName PAGE_DOWN_BUTTON{36879, 38929};

constexpr theme::Style HEADING = {theme::PARAGRAPH, {PROP_FONT_SIZE, 18}, {PROP_WIDTH, 380}};

// clang-format off
constexpr LAYOUT_NODE_RECORD LAYOUT[] = {
    {.Name = FRAME, .Content = CONTENT_FAVORITES_FRAME, .Handler = FavoritesFrameHandler,
     .Style = {FULL_SCREEN, {PROP_PAGE_KEY_MODE, PAGE_KEYS_DIALOG}}},
    {.Name = {36865, 38913}, .Parent = FRAME, .Widget = WIDGET_TYPE_IMAGE, .Style = {theme::DIALOG_DIM}},
    {.Name = {36866, 38914}, .Parent = FRAME, .Widget = WIDGET_TYPE_IMAGE,
     .Style = {Box(0, 54, 1024, 649), {PROP_IMAGE_ID, PICTURE_FAVORITES_BAND}}},
    {.Name = {36866, 38915}, .Parent = FRAME, .Widget = WIDGET_TYPE_IMAGE,
     .Style = {FULL_SCREEN, {PROP_IMAGE_ID, PICTURE_FAVORITES_PANELS}}},
    {.Name = {36868, 38916}, .Parent = FRAME, .Widget = WIDGET_TYPE_TEXT_LABEL, .Text = STRING_TREE_TITLE,
     .Style = {HEADING, At(14, 82)}},
    {.Name = {36868, 38917}, .Parent = FRAME, .Widget = WIDGET_TYPE_TEXT_LABEL, .Text = STRING_FAVORITES_TITLE,
     .Style = {HEADING, At(624, 82)}},

    {.Name = PAGE_PANEL, .Parent = FRAME, .Style = {Box(15, 108, 127, 550)}},
    {.Name = PAGE_BUTTONS, .Parent = PAGE_PANEL, .Widget = WIDGET_TYPE_VERTICAL_LIST,
     .Style = {Box(2, 2, 123, 546), {PROP_HOT_TRACK, true}}},
    {.Name = TREE_PANEL, .Parent = FRAME, .Style = {Box(143, 108, 469, 516)}},

    {.Name = TREE_TOOLS, .Parent = FRAME, .Style = {Box(143, 626, 469, 31)}},
    {.Name = PAGE_UP_BUTTON, .Parent = TREE_TOOLS, .Widget = WIDGET_TYPE_PUSH_BUTTON, .Handler = TreePageUp,
     .Style = {Box(9, 3, 24, 24)}},
    {.Name = PAGE_DOWN_BUTTON, .Parent = TREE_TOOLS, .Widget = WIDGET_TYPE_PUSH_BUTTON, .Handler = TreePageDown,
     .Style = {Box(48, 3, 24, 24)}},
    {.Name = FOLD_BUTTON, .Parent = TREE_TOOLS, .Widget = WIDGET_TYPE_PUSH_BUTTON, .Handler = ToggleExpandAll,
     .Style = {Box(90, 3, 24, 24)}},
    {.Name = FOLD_CAPTION, .Parent = TREE_TOOLS, .Widget = WIDGET_TYPE_TEXT_LABEL, .Text = STRING_EXPAND_ALL,
     .Style = {theme::LABEL, Box(118, 3, 220, 24), {PROP_FONT_SIZE, 12}}},

    {.Name = FAVORITES_PANEL, .Parent = FRAME, .Style = {Box(624, 108, 382, FAVORITES_LIST_HEIGHT + 4)}},
    {.Name = FAVORITES_LIST, .Parent = FAVORITES_PANEL, .Widget = WIDGET_TYPE_VERTICAL_LIST,
     .Style = {Box(5, 2, 372, FAVORITES_LIST_HEIGHT)}},
    {.Name = {36877, 38927}, .Parent = FRAME, .Style = {Box(624, 466, 382, 32)}},

    {.Name = BUTTON_BAR, .Parent = FRAME, .Style = {Box(623, 624, 384, 34)}},
    {.Name = {36889, 38939}, .Parent = BUTTON_BAR, .Widget = WIDGET_TYPE_PUSH_BUTTON, .Text = STRING_RECOVER_FAVORITES,
     .Handler = RecoverDefaultFavorites, .Style = {theme::BUTTON, Box(0, 0, 126, 35)}},
    {.Name = {36890, 38940}, .Parent = BUTTON_BAR, .Widget = WIDGET_TYPE_PUSH_BUTTON, .Text = STRING_DELETE_FAVORITES,
     .Handler = DeleteAllFavorites, .Style = {theme::BUTTON, Box(129, 0, 126, 35)}},
    {.Name = {36891, 38941}, .Parent = BUTTON_BAR, .Widget = WIDGET_TYPE_PUSH_BUTTON, .Text = STRING_CLOSE_FAVORITES,
     .Handler = CloseFavoritesDialog, .Style = {theme::BUTTON, Box(258, 0, 126, 35)}},

    {.Name = {36899, 38944}, .Parent = FRAME, .Widget = WIDGET_TYPE_IMAGE,
     .Style = {Box(623, 515, 26, 26), {PROP_IMAGE_ID, PICTURE_HELP_ICON}}},
    {.Name = HELP, .Parent = FRAME, .Widget = WIDGET_TYPE_TEXT_LABEL, .Text = STRING_FAVORITES_HELP,
     .Style = {theme::PARAGRAPH, At(657, 516), {PROP_WIDTH, 349}, {PROP_TEXT_COLOR, HELP_TEXT}}},
};
// clang-format on

void BuildFavoritesDialog() {
    InstallNodeTree(gFavoritesDialog, BuildLayoutTree(LAYOUT));
    AddPageButtons(Node(PAGE_BUTTONS), PageButtonHandler);
    SetToolPictures(Node(PAGE_UP_BUTTON), PICTURE_TREE_PAGE_UP);
    SetToolPictures(Node(PAGE_DOWN_BUTTON), PICTURE_TREE_PAGE_DOWN);
}

void ShowFavoritesDialog() {
    CommitPendingEdit();
    // The refresh folds every tree up.
    ShowFoldState(false);
    RefreshNodeValues(gFavoritesDialog);
    const std::vector<NodePtr>& pageButtons = Node(PAGE_BUTTONS).Children;
    ShowPage(gFavoritesDialog, pageButtons.empty() ? nullptr : pageButtons.front().get());
    ShowTreePage(Node(TREE_PANEL), FORM_ID_MAIN, TreeItemHandler);
}

} // namespace

void InitFavorites() {
    LoadFavorites();
    BuildFavoritesDialog();
    UpdateFavoritesList();
}

void OpenFavoritesDialog() {
    if (gFavoritesDialog != nullptr && gShownTree == gAdvancedModeTree) {
        ShowFavoritesDialog();
    }
}

void FavoritesButtonHandler(const NodeEvent& event) {
    if (!HandleTooltipEvent(event, STRING_FAVORITES_TOOLTIP)) {
        ShowFavoritesDialog();
    }
}
