// The text-mode menu behind ShowPostMenu of the POST-screen services.
#pragma once

#include <cstdint>

#include "platform/protocols/post_boxes.h"
#include "platform/uefi/types.h"

// The caller's items of the menu on the screen, text or graphical.
extern POST_MENU_ITEM* gCurrentMenuItems;

// Shows the items until one without a callback is chosen (EFI_SUCCESS) or the menu is left (EFI_ABORTED).
// `*selection` indexes `items`, going in and coming out. A null handle stands for the engine's strings.
EFI_STATUS TextListMenu(EFI_HII_HANDLE strings, EFI_STRING_ID titleId, EFI_STRING_ID legendId, POST_MENU_ITEM* items,
                        uint16_t count, uint16_t* selection);
