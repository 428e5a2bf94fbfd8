// The favourites as a page of the advanced mode.

#include "frontend/advanced/form_ids.h"
#include "frontend/advanced/form_pages.h"
#include "frontend/advanced/form_styles.h"
#include "frontend/advanced/navigation.h"
#include "frontend/advanced/statement_rows.h"
#include "frontend/binding/page_lookup.h"
#include "frontend/favorites/favorite_list.h"

namespace {

void BuildFavoritesPageRows(UI_NODE& page) {
    UI_NODE& list = *FindNodeById(page, STYLE_STATEMENT_LIST);
    DetachNodeTreeWidgets(list);
    RemoveChildNodes(list);
    for (SETUP_CONTROL_RECORD* control : FindFavoriteControls()) {
        BuildStatementRow(list, *control);
    }
}

} // namespace

void FavoritesPageHandler(const NodeEvent&) {
    const SETUP_PAGE_RECORD* record = FindPageByKey(FORM_ID_FAVORITES);
    UI_NODE* page = record != nullptr ? EnsureFormPageNode(record->PageId) : nullptr;
    if (page != nullptr && std::exchange(gFavoritesChanged, false)) {
        BuildFavoritesPageRows(*page);
    }
    ShowFavoritesPage();
}
