// The boot-device popup: its list, its two text-mode forms, and booting what was chosen.
#pragma once

#include <cstdint>

#include "platform/pool.h"
#include "platform/protocols/post_screen_services.h"
#include "platform/uefi/types.h"

struct BOOT_POPUP_ENTRY {
    const char16_t* Name; // belongs to the boot options; null for a hidden one
    uint32_t MenuIndex;
};

// One entry for each boot-menu entry, in the same order.
extern PoolArray<BOOT_POPUP_ENTRY> gBootPopupList;

// The boot-menu index that was chosen, or BOOT_POPUP_USE_DEFAULTS when the popup was left with Esc.
inline constexpr uint16_t BOOT_POPUP_USE_DEFAULTS = 0xFFFF;
extern uint16_t gBootPopupChoice;

// Counts as entering setup, so the setup password is asked for.
EFI_STATUS BuildBootPopupList();

// Offers the list and "Enter Setup" in a menu, and notes the answer in gBootPopupChoice or gEnterSetupRequested.
void RunBootPopupMenu(POST_SHOW_MENU showMenu);

// The default of HOOK_SHOW_BOOT_POPUP: a plain "BBS MENU" box.
void ShowTextBootPopup();

// The handler of HOOK_SHOW_BOOT_POPUP: the same choice, and "Enter Setup", through ShowPostMenu.
void ShowBootPopupMenu();

// The default of HOOK_BOOT_POPUP_SELECTION: boots the choice, then every other enabled entry. Without a choice it
// follows "BootOrder".
void BootPopupSelection();
