// The favourites themselves: the list in memory, its variables, and the questions that its entries name.
#pragma once

#include "core/setup_data/records.h"
#include "frontend/favorites/favorites.h"

#include <vector>

// In the user's order. Entries whose question has gone stay, since it may come back with other firmware.
extern std::vector<FAVORITE_ENTRY> gFavorites;

// Set by every change, and cleared by the advanced mode's page once it shows the list as it is.
extern bool gFavoritesChanged;

// Reads the list, the first time in a boot.
void LoadFavorites();

// False when the question is a favourite already, or there is no room.
bool AddFavoriteEntry(const SETUP_CONTROL_RECORD& control);
void RemoveFavoriteEntry(const SETUP_CONTROL_RECORD& control);

// Both also decide whether the next setup without "MyFav" starts with the defaults.
void ClearFavorites();
void ResetFavoritesToDefaults();

// The questions of all entries that can be found. A form may hold several questions of one prompt, of which its
// conditions show one at a time; an entry stands for all of them.
std::vector<SETUP_CONTROL_RECORD*> FindFavoriteControls();
