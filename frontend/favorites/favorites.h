// The user's favourite questions: their list, the dialog that edits it, and their page in the advanced mode.
#pragma once

#include "platform/uefi/types.h"

#include <vector>

struct NodeEvent;
struct UI_NODE;

// An element of "MyFav".
struct FAVORITE_ENTRY {
    uint16_t ControlKey;
    EFI_STRING_ID ControlSubKey; // the question's prompt
    uint16_t FormId;

    bool operator==(const FAVORITE_ENTRY&) const = default;
};
static_assert(sizeof(FAVORITE_ENTRY) == 6);

extern UI_NODE* gFavoritesDialog;

// Reads "MyFav". Without it the list starts as BuildDefaultFavourites gives it, unless "CheckFavDelAll" is set.
void InitFavorites();

// Writes "MyFav".
void SaveFavorites();

// F3: opens the dialog while the advanced mode is shown.
void OpenFavoritesDialog();

// The handlers of the advanced mode's tool button and of its favourites tab.
void FavoritesButtonHandler(const NodeEvent& event);
void FavoritesPageHandler(const NodeEvent& event);
