#pragma once

// The message box: a title, a text and one or two buttons. It is either run modally for an answer, or shown as a page
// whose buttons carry out an action.

#include "forms/text/engine_messages.h"
#include "frontend/actions/message_box_actions.h"
#include "platform/protocols/post_boxes.h"
#include "platform/protocols/setup_services.h"

#include <string_view>

struct UI_NODE;

extern UI_NODE* gMessageBoxTree;

// The answer of the modal box: POST_MSGBOX_FIRST_BUTTON for Ok or Yes, else POST_MSGBOX_SECOND_BUTTON.
extern uint8_t gMessageBoxResult;

// Shows the box as a page, with Ok and Cancel, and returns at once.
void ShowActionBox(EFI_STRING_ID title, EFI_STRING_ID text, MSGBOX_ACTION action);
void ShowActionBox(EngineMessage message, MSGBOX_ACTION action);

// The modal forms take a POST_MSGBOX_* kind and return gMessageBoxResult. Afterwards the current page is on screen.
uint8_t ShowMessageBox(std::u16string_view title, std::u16string_view text, uint8_t kind);
uint8_t ShowMessageBoxIds(EFI_STRING_ID title, EFI_STRING_ID text, uint8_t kind);
uint8_t ShowMessageBoxIdText(EFI_STRING_ID title, std::u16string_view text, uint8_t kind);

// Stands in for ShowPostMessageBox while the front end runs. `result` may be null.
EFI_STATUS EFIAPI ShowMessageBoxText(const char16_t* title, const char16_t* text, uint8_t kind, uint8_t* result);
