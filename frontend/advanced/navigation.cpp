#include "frontend/advanced/navigation.h"

#include "core/setup_data/setup_data.h"
#include "core/variables/exchanged_values.h"
#include "frontend/advanced/advanced_mode.h"
#include "frontend/advanced/form_ids.h"
#include "frontend/advanced/form_pages.h"
#include "frontend/advanced/statement_rows.h"
#include "frontend/binding/page_lookup.h"
#include "frontend/binding/refresh_countdowns.h"
#include "frontend/binding/special_rows.h"
#include "frontend/board_info/board_info.h"
#include "frontend/nodes/node_refresh.h"
#include "frontend/nodes/node_widgets.h"
#include "frontend/nodes/screens.h"
#include "frontend/texts.h"
#include "frontend/theme.h"
#include "gui/app/application.h"
#include "gui/app/deferred_call.h"
#include "gui/containers/page_container.h"
#include "platform/debug.h"

UI_NODE* gCurrentFormPageNode = nullptr;
const UI_NODE_INFO* gAdvancedFocusInfo = nullptr;
uint32_t gShownPageIndex = 2;

namespace {

// A row by what it shows, which outlasts its nodes.
struct RowIdentity {
    const SETUP_CONTROL_RECORD* control = nullptr;
    uint16_t entry = 0;

    bool operator==(const RowIdentity&) const = default;
};

struct NavigationState {
    UI_NODE* tabBar = nullptr;
    UI_NODE* previousPage = nullptr;
    bool inFavorites = false;
    size_t favoritesDepth = 0;
    bool focusingTab = false;
    std::vector<RowIdentity> focusedRows; // by page id
};

NavigationState gNavigation;

constexpr LAYOUT_NODE_RECORD TAB = {.Name = {28695, 30743},
                                    .Widget = WIDGET_TYPE_PUSH_BUTTON,
                                    .Content = CONTENT_PAGE_LINK,
                                    .Style = {theme::TEXT_BUTTON,
                                              Size(120, 29),
                                              {PROP_FONT_SIZE, 18},
                                              {PROP_TEXT_ALIGN, ALIGN_CENTER},
                                              {PROP_BUTTON_FACE_AUTO_SIZE, true},
                                              {PROP_BUTTON_ACTIVATE_ON_FOCUS, true},
                                              {PROP_SELECTED_TEXT_COLOR, theme::ACCENT},
                                              {PROP_IMAGE_ID_FOCUSED, PICTURE_ACTIVE_TAB},
                                              {PROP_IMAGE_ID_HOVER_FOCUSED, PICTURE_ACTIVE_TAB}}};

RowIdentity IdentityOf(const UI_NODE& row) {
    return row.Expansion ? RowIdentity{row.Expansion->origin, row.Expansion->entry} : RowIdentity{row.Control};
}

UI_NODE* FindTab(uint16_t formId) {
    for (size_t i = 0; gNavigation.tabBar != nullptr && i < gNavigation.tabBar->Children.size(); ++i) {
        UI_NODE* tab = gNavigation.tabBar->Children[i].get();
        if (tab->Item.As<ITEM_PAGE_LINK>().FormId == formId) {
            return tab;
        }
    }
    return nullptr;
}

UI_NODE* FindTabOfPage(const SETUP_PAGE_RECORD& page) {
    const uint16_t topPageId = TopLevelPageOf(page).PageId;
    for (const NodePtr& tab : gNavigation.tabBar->Children) {
        if (tab->Item.Number == topPageId) {
            return tab.get();
        }
    }
    return nullptr;
}

void SetTabLastPage(const SETUP_PAGE_RECORD& page) {
    if (UI_NODE* tab = gNavigation.inFavorites ? nullptr : FindTabOfPage(page)) {
        tab->Item.As<ITEM_PAGE_LINK>().LastPageId = page.PageId;
    }
}

void StopPageAnimations() {
    for (const UI_NODE* page : {gNavigation.previousPage, gCurrentFormPageNode}) {
        if (CPageContainer* container = page != nullptr ? page->WidgetAs<CPageContainer>() : nullptr) {
            container->StopTransition();
        }
    }
}

void AnimatePageChange() {
    const UI_NODE* previous = gNavigation.previousPage;
    if (!PageAnimationsEnabled() || gNavigation.focusingTab || previous == nullptr || !previous->View ||
        previous == gCurrentFormPageNode) {
        return;
    }
    previous->WidgetAs<CPageContainer>()->StartTransition(PageTransition::FadeOut);
    gCurrentFormPageNode->WidgetAs<CPageContainer>()->StartTransition(PageTransition::SlideIn);
    // The first frame must show the new page at its start, not at its place.
    CGuiApplication::GetInstance().ServeRequest(APP_EVENT_ANIMATE);
}

void HideAllFormPages() {
    for (const NodePtr& page : FormPageArea()->Children) {
        page->Dormant = true;
        if (page->View) {
            page->View->SetVisible(false);
        }
    }
}

CView* FindStatementWidget(UI_NODE& page, const RowIdentity& wanted) {
    for (const NodePtr& row : FindStatementListNode(page)->Children) {
        if (row->Control != nullptr && IdentityOf(*row) == wanted) {
            return FindRowFocusView(*row);
        }
    }
    return nullptr;
}

void FocusAndScrollTo(CView* view) {
    CGuiApplication::GetInstance().SetFocus(view);
    // The rows must have found their heights before the list can tell where this one is.
    CDeferredCallList::GetInstance().RunPending();
    if (view != nullptr && !view->IsRetired()) {
        gFocusedView = view;
        view->PostMessageUp(GUI_MSG_FOCUS_CHANGED);
    }
}

// Where the focus last was on this page, else its first setting, else its back row, else its tab.
void FocusPage(UI_NODE& page) {
    const std::vector<RowIdentity>& remembered = gNavigation.focusedRows;
    CView* view = page.PageId < remembered.size() ? FindStatementWidget(page, remembered[page.PageId]) : nullptr;
    if (view != nullptr) {
        const Ref<CView> held = view;
        FocusAndScrollTo(view);
        return;
    }
    for (const NodePtr& row : FindStatementListNode(page)->Children) {
        if ((view = FindRowFocusView(*row)) != nullptr) {
            break;
        }
    }
    CGuiApplication& application = CGuiApplication::GetInstance();
    const CView* focused = application.NavigateFocus(FocusTarget::Focused);
    const bool onTab =
        focused != nullptr && gNavigation.tabBar->View && focused->IsDescendantOf(*gNavigation.tabBar->View);
    if (view == nullptr && !onTab) {
        ShowHelpLine(nullptr);
        return;
    }
    application.SetFocus(view);
}

UI_NODE* PresentFormPage(uint32_t pageId) {
    UI_NODE* page = EnsureFormPageNode(pageId);
    if (page == nullptr) {
        return nullptr;
    }
    StopPageAnimations();
    HideAllFormPages();
    const bool isNew = page != gCurrentFormPageNode;
    if (isNew) {
        // Its driver may hold other values now than when setup read them, or may have settled only since.
        RefreshDriverValues(page->Page->HiiHandle);
        gNavigation.previousPage = std::exchange(gCurrentFormPageNode, page);
        DebugPrint("Setup: page %s\n", HiiText(page->Page->HiiHandle, page->Page->Title));
    }
    gShownPageIndex = pageId;
    gCurrentFocusInfo = page;
    SetTabLastPage(*page->Page);

    page->Dormant = false;
    RebuildSpecialStatementRows(*page);
    if (isNew) {
        RefreshLiveReadings(*page);
    }
    RefreshNodeValues(page);
    page->Raise(NODE_DIRTY_STATE);
    UpdateNodeTree(page);
    CreateNodeTreeWidgets(*page);
    if (page->View) {
        page->View->BringToFront();
        FocusPage(*page);
    }
    return page;
}

void ShowTabPage(uint16_t pageId) {
    const UI_NODE* before = gCurrentFormPageNode;
    const UI_NODE* page = PresentFormPage(pageId);
    if (page != nullptr && page != before) {
        AnimatePageChange();
    }
}

void TabAction(const NodeEvent& event) {
    gNavigation.inFavorites = false;
    gNavigation.favoritesDepth = 0;
    gAdvancedFocusInfo = &event.node;
    const uint16_t lastPageId = event.node.Item.As<ITEM_PAGE_LINK>().LastPageId;
    ShowTabPage(FindUsedPage(lastPageId) != nullptr ? lastPageId : event.node.Item.Number);
}

void FocusTabNode(const UI_NODE* tab) {
    if (tab != nullptr) {
        gNavigation.focusingTab = true;
        CGuiApplication::GetInstance().SetFocus(tab->View);
        gNavigation.focusingTab = false;
    }
}

bool IsTabPage(const SETUP_PAGE_RECORD& page) {
    return page.PageId != 0 && IsBuildablePage(page) && IsTopLevelPage(page) &&
           (page.Flags & PAGE_FLAG_NOT_IN_MENU) == 0;
}

} // namespace

void BuildAdvancedTabs(UI_NODE& tabBar) {
    gNavigation.tabBar = &tabBar;
    for (const SETUP_PAGE_RECORD* page : gPageTable) {
        if (IsTabPage(*page)) {
            UI_NODE& tab = AppendChildNode(tabBar, BuildLayoutNode(TAB));
            tab.Item.Number = page->PageId;
            tab.Item.As<ITEM_PAGE_LINK>() = {page->FormId, FormsetGuidOf(*page), page->PageId};
            tab.Item.Handler = page->FormId == FORM_ID_FAVORITES ? FavoritesPageHandler : TabAction;
        }
    }
}

void FocusTab(uint16_t formId) {
    FocusTabNode(FindTab(formId));
}

UI_NODE* ShowFormPage(uint32_t pageId) {
    if (EnsureFormPageNode(pageId) == nullptr) {
        return nullptr;
    }
    if (gNavigation.inFavorites && pageId != gShownPageIndex) {
        ++gNavigation.favoritesDepth;
    }
    return PresentFormPage(pageId);
}

void OpenFormPage(uint16_t pageId) {
    const SETUP_PAGE_RECORD* page = FindUsedPage(pageId);
    if (page == nullptr) {
        return;
    }
    if (UI_NODE* tab = FindTabOfPage(*page)) {
        tab->Item.As<ITEM_PAGE_LINK>().LastPageId = pageId;
        FocusTabNode(tab);
    } else {
        PresentFormPage(pageId);
    }
}

void EnterAdvancedMode(const SETUP_PAGE_RECORD* firstPage) {
    // A tab opens its page when it gets the focus. Without the right one that would be the first.
    gNavigation.focusingTab = true;
    SwitchToPage(gAdvancedModeTree, firstPage != nullptr ? FindTabOfPage(*firstPage) : nullptr);
    gNavigation.focusingTab = false;
    if (firstPage != nullptr && firstPage->PageId != gShownPageIndex) {
        OpenFormPage(firstPage->PageId);
    }
}

void ReturnToChangedPage() {
    if (gCurrentPageTree == gAdvancedModeTree) {
        gCurrentFocusInfo = gAdvancedFocusInfo;
    }
    ReturnToCurrentPage();
}

void ShowQuestion(const SETUP_CONTROL_RECORD& control) {
    gNavigation.focusedRows.resize(GetPageCount());
    if (control.PageId < gNavigation.focusedRows.size()) {
        gNavigation.focusedRows[control.PageId] = {&control};
        OpenFormPage(control.PageId);
    }
}

void ShowFavoritesPage() {
    if (const SETUP_PAGE_RECORD* page = FindPageByKey(FORM_ID_FAVORITES)) {
        gNavigation.inFavorites = true;
        gNavigation.favoritesDepth = 0;
        gAdvancedFocusInfo = FindTab(FORM_ID_FAVORITES);
        ShowTabPage(page->PageId);
    }
}

size_t FavoritesDepth() {
    return gNavigation.favoritesDepth;
}

void ReloadFormPage() {
    if (gCurrentFormPageNode == nullptr) {
        return;
    }
    const SETUP_PAGE_RECORD* page = FindPageRecord(gShownPageIndex);
    for (uint32_t steps = 0; page != nullptr && page->PageId != 0 && steps < GetPageCount(); ++steps) {
        if (PresentFormPage(page->PageId) != nullptr) {
            return;
        }
        page = FindPageRecord(page->ParentPageId);
    }
    FocusTab(FORM_ID_MAIN);
}

bool ShowParentFormPage() {
    const SETUP_PAGE_RECORD* page = FindPageRecord(gShownPageIndex);
    const SETUP_PAGE_RECORD* favorites = FindPageByKey(FORM_ID_FAVORITES);
    if (gCurrentFormPageNode == nullptr || page == nullptr) {
        return false;
    }
    if (gNavigation.favoritesDepth == 1 && favorites != nullptr) {
        gNavigation.favoritesDepth = 0;
        return PresentFormPage(favorites->PageId) != nullptr;
    }
    if (IsTopLevelPage(*page)) {
        return false;
    }
    gNavigation.favoritesDepth -= gNavigation.favoritesDepth > 0 ? 1 : 0;
    return PresentFormPage(page->ParentPageId) != nullptr;
}

void BackAction() {
    ShowParentFormPage();
}

void RememberFocusedRow(const UI_NODE& row) {
    gNavigation.focusedRows.resize(std::max(GetPageCount(), gShownPageIndex + 1));
    gNavigation.focusedRows[gShownPageIndex] = IdentityOf(row);
}

void ForgetPageHistory() {
    gNavigation.focusedRows.clear();
    for (size_t i = 0; gNavigation.tabBar != nullptr && i < gNavigation.tabBar->Children.size(); ++i) {
        UI_ITEM_DATA& tab = gNavigation.tabBar->Children[i]->Item;
        tab.As<ITEM_PAGE_LINK>().LastPageId = tab.Number;
    }
}

void ResetNavigation() {
    gNavigation = {};
    gCurrentFormPageNode = nullptr;
    gAdvancedFocusInfo = nullptr;
    gRemovedPageNodes.Reset();
}
