/*
 * Keeps the list of favourite setup controls in memory, reads it from a variable once and writes
 * it back when SaveFavorites is called. An entry identifies a control by values taken from its
 * opcode and page, and FindFavoriteControls turns entries back into controls. A separate flag,
 * written at once, tells a list emptied on purpose from one never filled.
 */
#include "frontend/favorites/favorite_list.h"

#include "core/setup_data/setup_data.h"
#include "forms/ifr/ifr_fields.h"
#include "frontend/advanced/form_pages.h"
#include "frontend/binding/page_lookup.h"
#include "frontend/binding/special_rows.h"
#include "frontend/variables.h"
#include "platform/variables.h"

std::vector<FAVORITE_ENTRY> gFavorites;
bool gFavoritesChanged = true;

namespace {

constexpr char16_t FAVORITES_NAME[] = u"MyFav";
constexpr char16_t ALL_DELETED_NAME[] = u"CheckFavDelAll";

// How many entries the list may gain in one boot.
constexpr size_t ROOM_FOR_ADDITIONS = 100;

// 0 until the list has been read.
size_t gCapacity = 0;

bool WereAllDeleted() {
    // A missing variable counts as not deleted.
    return ReadVariableAs<uint8_t>(ALL_DELETED_NAME, FRONT_END_VARIABLE_GUID).value_or(0) != 0;
}

void NoteAllDeleted(bool deleted) {
    WriteVariable(ALL_DELETED_NAME, FRONT_END_VARIABLE_GUID, VARIABLE_STORED_BOOT, AsBytes(uint8_t{deleted}));
}

FAVORITE_ENTRY EntryOf(const SETUP_CONTROL_RECORD& control) {
    const SETUP_PAGE_RECORD* page = FindPageRecord(control.PageId);
    return {control.SkippedOpcodes, GetPromptToken(control.Opcode), page != nullptr ? page->FormId : uint16_t{0}};
}

} // namespace

void LoadFavorites() {
    gFavoritesChanged = true;
    // Later calls keep the list in memory, with its unsaved changes.
    if (gCapacity != 0) {
        return;
    }
    PoolBytes stored;
    ReadVariable(FAVORITES_NAME, FRONT_END_VARIABLE_GUID, stored);
    // Leftover bytes too few for a whole entry are ignored.
    for (ByteReader reader(stored); reader.Remaining() >= sizeof(FAVORITE_ENTRY);) {
        gFavorites.push_back(reader.Read<FAVORITE_ENTRY>());
    }
    // Counted before the defaults go in: 12 stored entries give room for 112, and an empty list
    // for 100 with the defaults included.
    gCapacity = gFavorites.size() + ROOM_FOR_ADDITIONS;
    if (gFavorites.empty() && !WereAllDeleted()) {
        gFavorites = BuildDefaultFavourites();
    }
}

void SaveFavorites() {
    WriteVariable(FAVORITES_NAME, FRONT_END_VARIABLE_GUID, VARIABLE_STORED_RUNTIME, BytesOfElements(gFavorites));
}

bool AddFavoriteEntry(const SETUP_CONTROL_RECORD& control) {
    const FAVORITE_ENTRY entry = EntryOf(control);
    // A full list and a duplicate are both refused with false, and nothing changes.
    if (gFavorites.size() >= gCapacity || std::find(gFavorites.begin(), gFavorites.end(), entry) != gFavorites.end()) {
        return false;
    }
    gFavorites.push_back(entry);
    gFavoritesChanged = true;
    NoteAllDeleted(false);
    return true;
}

void RemoveFavoriteEntry(const SETUP_CONTROL_RECORD& control) {
    std::erase(gFavorites, EntryOf(control));
    gFavoritesChanged = true;
}

void ClearFavorites() {
    gFavorites.clear();
    gFavoritesChanged = true;
    NoteAllDeleted(true);
}

void ResetFavoritesToDefaults() {
    gFavorites = BuildDefaultFavourites();
    gFavoritesChanged = true;
    NoteAllDeleted(false);
}

std::vector<SETUP_CONTROL_RECORD*> FindFavoriteControls() {
    std::vector<SETUP_CONTROL_RECORD*> controls;
    for (const FAVORITE_ENTRY& entry : gFavorites) {
        const SETUP_PAGE_RECORD* page = FindPageByKey(entry.FormId);
        // An entry whose page is not found, or whose ControlSubKey is zero, yields no control but
        // stays in the list.
        for (size_t i = 0; page != nullptr && entry.ControlSubKey != 0 && i < page->Controls.size(); ++i) {
            SETUP_CONTROL_RECORD* control = page->Controls[i];
            if (EntryOf(*control) == entry && !IsSpecialTemplate(*control)) {
                controls.push_back(control);
            }
        }
    }
    return controls;
}
