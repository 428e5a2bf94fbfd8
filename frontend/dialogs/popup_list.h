// The modal selection list that stands in for the text-mode menu while the graphical front end runs.
#pragma once

#include "platform/protocols/post_boxes.h"

struct UI_NODE;

extern UI_NODE* gPopupListTree;

// Gives the index of the chosen item. EFI_UNSUPPORTED when the list was closed without a choice or had nothing to show.
EFI_STATUS EFIAPI ShowGuiPostMenu(EFI_HII_HANDLE package, EFI_STRING_ID title, EFI_STRING_ID legend,
                                  POST_MENU_ITEM* items, uint16_t count, uint16_t* selection);
