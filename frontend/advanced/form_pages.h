// The nodes of the engine's pages. BuildFormPageNodes, FindFormPageNode and RebindFormPageNodes are in
// core/front_end.h.
#pragma once

#include "core/front_end.h"
#include "frontend/favorites/favorites.h"
#include "frontend/nodes/ui_node.h"

// A page that can be shown: in use, and none of the forms that only hold others together.
bool IsBuildablePage(const SETUP_PAGE_RECORD& page);

// Builds the page's nodes when there are none. Null when it cannot be shown.
UI_NODE* EnsureFormPageNode(uint32_t pageId);

UI_NODE* FindFormPageNodeByForm(uint16_t formId);

// Builds the rows of a page anew if it has special templates, whose lists may have changed, or has been parsed again.
void RebuildSpecialStatementRows(UI_NODE& pageNode);

// The board's choice of favourites, as far as those questions exist.
std::vector<FAVORITE_ENTRY> BuildDefaultFavourites();
