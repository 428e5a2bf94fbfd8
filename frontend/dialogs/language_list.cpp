#include "frontend/dialogs/language_list.h"

#include "core/post/languages.h"
#include "core/variables/value_cache.h"
#include "core/variables/variable_indexes.h"
#include "frontend/advanced/navigation.h"
#include "frontend/binding/language.h"
#include "frontend/nodes/node_refresh.h"
#include "frontend/nodes/screens.h"
#include "frontend/theme.h"

namespace {

constexpr NodeName FRAME{1, 1};
constexpr NodeName LIST{2, 2};

constexpr int32_t GAP_BELOW_BUTTON = 3;
// Keep the rows, and the highlight of the chosen one, clear of the frame, which is thicker while the list has the
// focus.
constexpr int32_t FRAME_INSET_X = 3;
constexpr int32_t FRAME_INSET_Y = 6;

UI_NODE* gLanguageListTree = nullptr;

void FillLanguageList(ITEM_STRING_LIST& list) {
    list = {};
    for (const LANGUAGE_ENTRY& language : Languages()) {
        list.Strings.emplace_back(language.name);
    }
    GetCachedValue(VARIABLE_LANGUAGE, 0, sizeof(list.Selected), &list.Selected);
}

void LanguageListAction(const NodeEvent& event) {
    ITEM_STRING_LIST& list = event.node.Item.As<ITEM_STRING_LIST>();
    if (event.value == LIST_REQUEST_FILL) {
        FillLanguageList(list);
        return;
    }
    SetCachedValue(VARIABLE_LANGUAGE, 0, sizeof(list.Selected), &list.Selected);
    AdoptWorkingLanguage();
    RefreshAllTrees();
    ReturnToChangedPage();
}

constexpr LAYOUT_NODE_RECORD LAYOUT[] = {
    {.Name = FRAME, .Content = CONTENT_DIALOG_FRAME, .Style = {Size(250, 300)}},
    {.Name = LIST,
     .Parent = FRAME,
     .Widget = WIDGET_TYPE_LIST_BOX,
     .Content = CONTENT_STRING_LIST,
     .Handler = LanguageListAction,
     .Style = {theme::FIELD_FRAME,
               theme::LIST_ROWS,
               Size(250, 300),
               {PROP_MARGIN_X, FRAME_INSET_X},
               {PROP_MARGIN_Y, FRAME_INSET_Y},
               {PROP_LIST_CANCEL_ON_CLICK_OUTSIDE, true}}},
};

} // namespace

void BuildLanguageList(const UI_NODE& button) {
    UI_NODE& tree = InstallNodeTree(gLanguageListTree, BuildLayoutTree(LAYOUT));
    ShowPage(&tree);
    const Rect anchor = button.View->GetScreenRect();
    const int32_t rightmost = ScaleX(DESIGN_SCREEN_WIDTH) - tree.View->Width();
    tree.View->SetPosition(std::min(anchor.left, rightmost), anchor.bottom + GAP_BELOW_BUTTON);
}

bool IsLanguageListShown() {
    return IsShown(gLanguageListTree);
}
