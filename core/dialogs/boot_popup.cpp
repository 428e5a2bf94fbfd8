#include "core/dialogs/boot_popup.h"

#include "core/boot/boot_launch.h"
#include "core/boot/boot_menu.h"
#include "core/boot/boot_options.h"
#include "core/front_end.h"
#include "core/hooks/hooks.h"
#include "core/post/boot_flows.h"
#include "core/post/post_state.h"
#include "core/strings/hii_strings.h"
#include "core/text/text_screen.h"
#include "core/variables/value_cache.h"
#include "forms/text/text_browser.h"
#include "platform/protocol.h"
#include "platform/protocols/post_screen_services.h"
#include "platform/uefi/services.h"
#include "resources/strings/text_mode.h"

PoolArray<BOOT_POPUP_ENTRY> gBootPopupList;
uint16_t gBootPopupChoice = BOOT_POPUP_USE_DEFAULTS;

namespace {

constexpr char16_t BOOT_NOW_COUNT_VARIABLE_NAME[] = u"BootNowCount";

bool IsOffered(uint16_t entry) {
    return GetBootMenuEntryName(entry) && !IsBootMenuEntryDisabled(entry, DisabledBy::Attribute);
}

EFI_STRING_ID MenuTextOf(uint16_t entry) {
    const EFI_STRING_ID id =
        IsOffered(entry) ? NewHiiStringAllLanguages(gEngineHiiHandle, GetBootMenuEntryName(entry)) : INVALID_STRING_ID;
    return id == INVALID_STRING_ID ? POST_MENU_TEXT_NOT_SHOWN : id;
}

// The item behind the last entry is "Enter Setup".
EFI_STATUS AskForBootDevice(POST_SHOW_MENU showMenu, uint16_t& selection) {
    PoolArray<POST_MENU_ITEM> items;
    if (!items.Resize(gBootPopupList.size() + 1)) {
        return EFI_OUT_OF_RESOURCES;
    }
    for (size_t entry = 0; entry < gBootPopupList.size(); entry++) {
        items[entry].TextId = MenuTextOf(entry);
    }
    items[gBootPopupList.size()].TextId = STRING_BOOT_POPUP_ENTER_SETUP;
    return showMenu(gEngineHiiHandle, STRING_BOOT_POPUP_TITLE, STRING_BOOT_POPUP_LEGEND, items.data(), items.size(),
                    &selection);
}

} // namespace

EFI_STATUS BuildBootPopupList() {
    NotifySetupEnter();
    uint16_t count = CountBootMenuEntries();
    gRT->SetVariable(BOOT_NOW_COUNT_VARIABLE_NAME, &BOOT_NOW_COUNT_VARIABLE_GUID, EFI_VARIABLE_BOOTSERVICE_ACCESS,
                     sizeof(count), &count);
    const EFI_STATUS status = LoadCurrentValueCache(&gStdDefaultsCache);
    if (EFI_ERROR(status)) {
        return status;
    }
    gScreenRows = SCREEN_MAX_ROWS;
    gScreenColumns = SCREEN_MAX_COLUMNS;

    gBootPopupList.Reset();
    if (gBootPopupList.Resize(count)) {
        for (uint16_t entry = 0; entry < count; entry++) {
            gBootPopupList[entry] = {GetBootMenuEntryName(entry), entry};
        }
    }
    return status;
}

void RunBootPopupMenu(POST_SHOW_MENU showMenu) {
    gBootPopupChoice = BOOT_POPUP_USE_DEFAULTS;
    uint16_t selection = 0;
    const EFI_STATUS status = AskForBootDevice(showMenu, selection);
    if (status == EFI_ABORTED) {
        RunHook(HOOK_BEFORE_DEFAULT_BOOT);
    } else if (!EFI_ERROR(status) && selection == gBootPopupList.size()) {
        gEnterSetupRequested = true;
    } else if (!EFI_ERROR(status)) {
        gBootPopupChoice = selection;
    }
}

void ShowBootPopupMenu() {
    auto* services = LocateProtocol<POST_SCREEN_SERVICES_PROTOCOL>();
    if (!services) {
        return;
    }
    ClearScreen();
    ApplySetupLayoutMetrics();

    RunBootPopupMenu(services->ShowPostMenu);
    WriteBootFlow(BOOT_FLOW_NORMAL);
}

void BootPopupSelection() {
    if (gEnterSetupRequested) {
        return;
    }
    const uint16_t choice = gBootPopupChoice;
    if (choice == BOOT_POPUP_USE_DEFAULTS) {
        for (const uint16_t entry : BootMenuEntriesInBootOrder()) {
            if (IsOffered(entry)) {
                BootMenuEntry(entry);
            }
        }
        return;
    }
    BootMenuEntry(choice);
    for (uint16_t entry = 0; entry < CountBootMenuEntries(); entry++) {
        if (entry != choice && IsOffered(entry)) {
            BootMenuEntry(entry);
        }
    }
}
