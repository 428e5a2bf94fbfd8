#include "frontend/favorites/setup_tree.h"

#include "core/setup_data/setup_data.h"
#include "forms/ifr/ifr_fields.h"
#include "frontend/advanced/form_ids.h"
#include "frontend/advanced/form_pages.h"
#include "frontend/binding/page_lookup.h"
#include "frontend/binding/special_rows.h"
#include "frontend/nodes/node_widgets.h"
#include "frontend/theme.h"
#include "gui/app/application.h"

namespace {

// Pages of lists and of security settings, whose questions make no sense on their own.
constexpr uint16_t TREE_NO_EXPAND_FORM_IDS[] = {0x2729, 0x2726, 0x2727, 0x2728, 0x2737, 0x275A, 0x280C, 0x272B, 0x272C};

constexpr Color SELECTED_PAGE_TEXT = 0x801CECFE;

constexpr theme::Style TREE_ITEM = {{PROP_WIDTH, 445},
                                    {PROP_AUTO_HEIGHT, true},
                                    {PROP_FONT_SIZE, 14},
                                    {PROP_TEXT_COLOR, theme::TEXT},
                                    {PROP_TREE_ICON_EXPANDED, PICTURE_TREE_EXPANDED},
                                    {PROP_TREE_ICON_COLLAPSED, PICTURE_TREE_COLLAPSED},
                                    {PROP_TREE_ICON_SPARE, PICTURE_TREE_LEAF},
                                    {PROP_TREE_BUTTON_ICON, PICTURE_TREE_ADD},
                                    {PROP_TREE_BUTTON_ICON_HOT, PICTURE_TREE_ADD_HOT}};

// clang-format off
constexpr LAYOUT_NODE_RECORD PAGE_BUTTON = {
    .Name = {.Key = 38920}, .Widget = WIDGET_TYPE_PUSH_BUTTON, .Content = CONTENT_PAGE_LINK,
    .Style = {theme::TEXT_BUTTON, Size(123, 23), {PROP_TEXT_X, 8}, {PROP_SELECTED_TEXT_COLOR, SELECTED_PAGE_TEXT},
              {PROP_BACK_COLOR_FOCUSED, theme::ACCENT_WASH}, {PROP_BACK_COLOR_HOVER_FOCUSED, theme::ACCENT_WASH}}};
constexpr LAYOUT_NODE_RECORD TREE_ROOT = {
    .Name = {.Key = 38922}, .Widget = WIDGET_TYPE_VERTICAL_LIST, .Style = {Box(5, 2, 459, 512)}};
constexpr LAYOUT_NODE_RECORD LINK_ITEM = {
    .Name = {.Key = 38942}, .Widget = WIDGET_TYPE_TREE_NODE, .Style = {TREE_ITEM, {PROP_TREE_EXPANDABLE, true}}};
constexpr LAYOUT_NODE_RECORD QUESTION_ITEM = {
    .Name = {.Key = 38943}, .Widget = WIDGET_TYPE_TREE_NODE, .Style = {TREE_ITEM}};
// clang-format on

// An entry has no room for a formset, so only the questions of the main one can be favourites.
bool IsMainFormsetPage(const SETUP_PAGE_RECORD& page) {
    return FindPageByKey(page.FormId) == &page;
}

bool HasTree(const SETUP_PAGE_RECORD& page) {
    return IsBuildablePage(page) && IsMainFormsetPage(page) && IsTopLevelPage(page) &&
           page.FormId != FORM_ID_FAVORITES && (page.Flags & PAGE_FLAG_NOT_IN_MENU) == 0;
}

bool CanBeFavorite(const SETUP_CONTROL_RECORD& control) {
    const bool onlyText = control.Type == CONTROL_TYPE_COMMAND_ITEM || control.Type == CONTROL_TYPE_TEXT ||
                          control.Type == CONTROL_TYPE_SUBTITLE;
    return !onlyText && GetPromptToken(control.Opcode) != 0 && !IsSpecialTemplate(control);
}

// The pages from the top-level one down to the one whose items are being added.
using PagePath = std::vector<const SETUP_PAGE_RECORD*>;

const SETUP_PAGE_RECORD* FindPageToFoldIn(const SETUP_CONTROL_RECORD& link, const PagePath& path) {
    const SETUP_PAGE_RECORD* target = FindUsedPage(link.TargetPageId);
    if (target == nullptr || target->FormId == 0 || !IsBuildablePage(*target) || !IsMainFormsetPage(*target)) {
        return nullptr;
    }
    const auto& excluded = TREE_NO_EXPAND_FORM_IDS;
    const bool staysFolded = std::find(std::begin(excluded), std::end(excluded), target->FormId) != std::end(excluded);
    return staysFolded || std::find(path.begin(), path.end(), target) != path.end() ? nullptr : target;
}

void AddTreePageItems(UI_NODE& parent, const SETUP_PAGE_RECORD& page, PagePath path, ItemHandler handler) {
    path.push_back(&page);
    for (SETUP_CONTROL_RECORD* control : page.Controls) {
        if (!CanBeFavorite(*control)) {
            continue;
        }
        const bool isLink = control->Type == CONTROL_TYPE_REF;
        UI_NODE& item = AppendQuestionItem(parent, isLink ? LINK_ITEM : QUESTION_ITEM, *control, handler);
        if (const SETUP_PAGE_RECORD* target = isLink ? FindPageToFoldIn(*control, path) : nullptr) {
            AddTreePageItems(item, *target, path, handler);
        }
    }
}

UI_NODE* FindTreePageNode(UI_NODE& panel, uint16_t formId) {
    const auto found = std::find_if(panel.Children.begin(), panel.Children.end(),
                                    [formId](const NodePtr& tree) { return tree->PageKey == formId; });
    return found != panel.Children.end() ? found->get() : nullptr;
}

UI_NODE* AddTreePage(UI_NODE& panel, uint16_t formId, ItemHandler itemHandler) {
    const SETUP_PAGE_RECORD* page = FindPageByKey(formId);
    if (page == nullptr || !HasTree(*page)) {
        return nullptr;
    }
    UI_NODE& tree = AppendChildNode(panel, BuildLayoutNode(TREE_ROOT));
    tree.PageKey = formId;
    AddTreePageItems(tree, *page, {}, itemHandler);
    return &tree;
}

} // namespace

UI_NODE& AppendQuestionItem(UI_NODE& parent, const LAYOUT_NODE_RECORD& record, SETUP_CONTROL_RECORD& control,
                            ItemHandler handler) {
    UI_NODE& item = AppendChildNode(parent, BuildLayoutNode(record));
    item.ContentType = CONTENT_FAVORITE;
    item.DisplayStyle = DISPLAY_STYLE_STRING;
    item.Control = &control;
    item.Item.TextId = GetPromptToken(control.Opcode);
    item.Item.Handler = handler;
    item.HasCallback = true;
    return item;
}

void AddPageButtons(UI_NODE& list, ItemHandler handler) {
    for (const SETUP_PAGE_RECORD* page : gPageTable) {
        if (HasTree(*page)) {
            UI_NODE& button = AppendChildNode(list, BuildLayoutNode(PAGE_BUTTON));
            button.Item.As<ITEM_PAGE_LINK>() = {page->FormId, FormsetGuidOf(*page)};
            button.Item.Handler = handler;
        }
    }
}

void ShowTreePage(UI_NODE& panel, uint16_t formId, ItemHandler itemHandler) {
    UI_NODE* wanted = FindTreePageNode(panel, formId);
    if (wanted == nullptr) {
        wanted = AddTreePage(panel, formId, itemHandler);
    }
    CreateNodeTreeWidgets(panel);
    for (const NodePtr& tree : panel.Children) {
        tree->State = tree.get() == wanted ? WIDGET_STATE_NORMAL : WIDGET_STATE_HIDDEN;
        UpdateNodeState(*tree);
    }
    if (wanted != nullptr && wanted->View) {
        wanted->View->BringToFront();
        CGuiApplication::GetInstance().SetFocus(CView::FindNextFocusable(wanted->View));
    }
}

CView* FindVisibleTree(const UI_NODE& panel) {
    for (const NodePtr& tree : panel.Children) {
        if (tree->View && tree->View->Visible()) {
            return tree->View;
        }
    }
    return nullptr;
}
