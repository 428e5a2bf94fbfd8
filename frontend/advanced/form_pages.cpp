#include "frontend/advanced/form_pages.h"

#include "core/post/boot_flows.h"
#include "core/setup_data/setup_data.h"
#include "forms/ifr/ifr_fields.h"
#include "frontend/advanced/advanced_mode.h"
#include "frontend/advanced/form_ids.h"
#include "frontend/advanced/form_styles.h"
#include "frontend/advanced/navigation.h"
#include "frontend/advanced/statement_rows.h"
#include "frontend/binding/page_lookup.h"
#include "frontend/binding/special_rows.h"
#include "frontend/nodes/layout.h"
#include "frontend/nodes/node_refresh.h"
#include "frontend/nodes/screens.h"

PoolArray<UI_NODE*> gRemovedPageNodes;

namespace {

// Its first form is only for the boot flow that opens it.
constexpr EFI_GUID BOOT_FLOW_FORMSET_GUID = "80E1202E-2697-4264-9CC9-80762C3E5863"_guid;

constexpr LAYOUT_NODE_RECORD FORM_PAGE_LAYOUT[] = {
    {.Name = {28697, STYLE_FORM_PAGE}},
    {.Name = {28699, STYLE_FORM_BACKGROUND}, .Parent = {28697}, .Widget = WIDGET_TYPE_IMAGE},
    {.Name = {28698, STYLE_STATEMENT_LIST}, .Parent = {28697}, .Widget = WIDGET_TYPE_VERTICAL_LIST},
};

struct DefaultFavorite {
    EFI_STRING_ID prompt;
    uint16_t formId;
};

constexpr DefaultFavorite DEFAULT_FAVORITES[] = {
    {0x0797, FORM_ID_TUNING},
    {0x07C1, FORM_ID_TUNING},
    {0x070F, FORM_ID_TUNING},
    {0x0713, FORM_ID_TUNING},
    {0x0712, FORM_ID_TUNING},
    {0x0716, FORM_ID_TUNING},
    {0x0719, FORM_ID_TUNING},
    {0x0772, FORM_ID_TUNING},
    {0x00C3, FORM_ID_CPU_CONFIGURATION},
    {0x01F3, FORM_ID_ADVANCED},
    {0x0B08, FORM_ID_ADVANCED},
    {0x0027, FORM_ID_BOOT},
    {0x08E2, FORM_ID_BOOT},
    {0x0025, FORM_ID_BOOT_CONFIGURATION},
    {0x06CE, FORM_ID_BOOT_CONFIGURATION},
    {0x04A4, FORM_ID_BOOT},
};

void FillStatementList(UI_NODE& list, const SETUP_PAGE_RECORD& page) {
    if (!IsTopLevelPage(page)) {
        AddBackRow(list, page);
    }
    // By index: expanding a template may call its driver.
    for (size_t i = 0; i < page.Controls.size(); ++i) {
        SETUP_CONTROL_RECORD& control = *page.Controls[i];
        if (IsSpecialTemplate(control)) {
            BuildExpandedRows(list, control);
        } else {
            BuildStatementRow(list, control);
        }
    }
}

void BindToPage(UI_NODE& node, CONTENT_TYPE content, const SETUP_PAGE_RECORD& page) {
    node.Tag = UI_NODE_TAG_STATEMENT;
    node.ContentType = content;
    node.Page = &page;
    node.PageId = page.PageId;
    node.PageKey = page.FormId;
}

// The rows follow when the page is first shown.
UI_NODE& BuildFormPageNode(const SETUP_PAGE_RECORD& page) {
    UI_NODE& node = AppendChildNode(*FormPageArea(), BuildLayoutTree(FORM_PAGE_LAYOUT));
    BindToPage(node, CONTENT_PAGE, page);
    BindToPage(*FindNodeById(node, STYLE_STATEMENT_LIST), CONTENT_STATEMENT_LIST, page);
    ApplyFormStyles(node);
    node.Dormant = true;
    return node;
}

bool IsRemoved(const UI_NODE* node) {
    return std::find(gRemovedPageNodes.begin(), gRemovedPageNodes.end(), node) != gRemovedPageNodes.end();
}

template <typename Predicate>
UI_NODE* FindPageNode(Predicate matches) {
    const UI_NODE* area = FormPageArea();
    for (size_t i = 0; area != nullptr && i < area->Children.size(); ++i) {
        UI_NODE* node = area->Children[i].get();
        if (matches(*node) && !IsRemoved(node)) {
            return node;
        }
    }
    return nullptr;
}

bool HasTemplates(const SETUP_PAGE_RECORD& page) {
    return std::any_of(page.Controls.begin(), page.Controls.end(),
                       [](const SETUP_CONTROL_RECORD* control) { return IsSpecialTemplate(*control); });
}

bool IsDefaultFavorite(EFI_STRING_ID prompt, uint16_t formId) {
    return std::any_of(std::begin(DEFAULT_FAVORITES), std::end(DEFAULT_FAVORITES),
                       [&](const DefaultFavorite& entry) { return entry.prompt == prompt && entry.formId == formId; });
}

} // namespace

bool IsBuildablePage(const SETUP_PAGE_RECORD& page) {
    if (FindUsedPage(page.PageId) == nullptr || page.FormId == FORM_ID_ROOT || page.FormId == FORM_ID_NEVER_BUILT) {
        return false;
    }
    return gStartPageIndex != 0 || page.FormId != 1 || FormsetGuidOf(page) != BOOT_FLOW_FORMSET_GUID;
}

UI_NODE* EnsureFormPageNode(uint32_t pageId) {
    const SETUP_PAGE_RECORD* page = FindUsedPage(pageId);
    if (page == nullptr || FormPageArea() == nullptr || !IsBuildablePage(*page)) {
        return nullptr;
    }
    UI_NODE* node = FindFormPageNode(page->PageId);
    return node != nullptr ? node : &BuildFormPageNode(*page);
}

void BuildFormPageNodes(uint16_t firstPage, uint32_t endPage) {
    for (uint32_t pageId = firstPage; pageId < endPage; ++pageId) {
        EnsureFormPageNode(pageId);
    }
}

UI_NODE* FindFormPageNode(uint16_t pageIndex) {
    const SETUP_PAGE_RECORD* page = FindPageRecord(pageIndex);
    return FindPageNode([page](const UI_NODE& node) { return node.Page == page && node.PageKey == page->FormId; });
}

UI_NODE* FindFormPageNodeByForm(uint16_t formId) {
    return FindPageNode([formId](const UI_NODE& node) { return node.PageKey == formId; });
}

void RebuildSpecialStatementRows(UI_NODE& pageNode) {
    UI_NODE& list = *FindNodeById(pageNode, STYLE_STATEMENT_LIST);
    // The rows of the favourites page are not those of its form.
    const bool upToDate = !list.Children.empty() && !HasTemplates(*pageNode.Page);
    if (upToDate || pageNode.PageKey == FORM_ID_FAVORITES) {
        return;
    }
    DetachNodeTreeWidgets(list);
    RemoveChildNodes(list);
    FillStatementList(list, *pageNode.Page);
}

void RebindFormPageNodes() {
    // Records stay in place, so only the lists of formsets and a page whose own formset has gone can be out of date.
    gPageRebuildPending = gCurrentFormPageNode != nullptr;
}

std::vector<FAVORITE_ENTRY> BuildDefaultFavourites() {
    std::vector<FAVORITE_ENTRY> favorites;
    for (const SETUP_PAGE_RECORD* page : gPageTable) {
        if (!IsBuildablePage(*page)) {
            continue;
        }
        for (const SETUP_CONTROL_RECORD* control : page->Controls) {
            const EFI_STRING_ID prompt = GetPromptToken(control->Opcode);
            if (IsDefaultFavorite(prompt, page->FormId) && !IsSpecialTemplate(*control)) {
                favorites.push_back({control->SkippedOpcodes, prompt, page->FormId});
            }
        }
    }
    return favorites;
}
