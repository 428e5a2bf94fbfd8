#include "frontend/dialogs/boot_menu_popup.h"

#include "core/boot/boot_menu.h"
#include "frontend/actions/launching.h"
#include "frontend/dialogs/list_dialog.h"
#include "frontend/dialogs/message_box.h"
#include "resources/strings/dialogs.h"

namespace {

std::vector<uint16_t> OfferedEntries() {
    std::vector<uint16_t> entries;
    for (uint16_t entry = 0; entry < CountBootMenuEntries(); ++entry) {
        if (GetBootMenuEntryName(entry) != nullptr && !IsBootMenuEntryDisabled(entry, DisabledBy::Attribute)) {
            entries.push_back(entry);
        }
    }
    return entries;
}

void BootMenuListAction(const NodeEvent& event) {
    const std::vector<uint16_t> entries = OfferedEntries();
    if (event.value >= 0 && event.value < std::ssize(entries)) {
        BootFromSetup(entries[*event.value]);
    }
}

} // namespace

void ShowBootMenuPopup() {
    std::vector<std::u16string> names;
    for (const uint16_t entry : OfferedEntries()) {
        names.emplace_back(GetBootMenuEntryName(entry));
    }
    if (names.empty()) {
        ShowMessageBoxIds(STRING_BOOT_MENU_TITLE, STRING_NO_BOOTABLE_DEVICES, POST_MSGBOX_OK);
    } else {
        ShowListDialog({.Title = STRING_BOOT_MENU_TITLE, .Rows = std::move(names), .OnRow = BootMenuListAction});
    }
}
