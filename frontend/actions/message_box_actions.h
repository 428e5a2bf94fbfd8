// What the buttons of the message box do. ConfirmSpecialAction (core/front_end.h) asks the question that goes with a
// code.
#pragma once

#include <cstdint>

struct NodeEvent;

enum MSGBOX_ACTION : uint32_t {
    MSGBOX_ACTION_LAUNCH_SHELL = 0, // and any code that is not listed here
    MSGBOX_ACTION_SAVE_AND_EXIT = 1,
    MSGBOX_ACTION_DISCARD_AND_EXIT = 2,
    MSGBOX_ACTION_SAVE = 3,
    MSGBOX_ACTION_LOAD_PREVIOUS = 4,
    MSGBOX_ACTION_LOAD_DEFAULTS = 5,
    MSGBOX_ACTION_SAVE_USER_DEFAULTS = 6,
    MSGBOX_ACTION_RESTORE_USER_DEFAULTS = 7,
    MSGBOX_ACTION_SAVE_AND_RESET = 9,
    MSGBOX_ACTION_RESET_NO_SAVE = 10,
    MSGBOX_ACTION_SAVE_BOOT_ORDER = 15,
    MSGBOX_ACTION_EXIT = 16,           // discard, then go to the start page
    MSGBOX_ACTION_APPLY_STRING = 18,   // clear the password
    MSGBOX_ACTION_APPLY_PASSWORD = 19, // try the password dialog again
    MSGBOX_ACTION_NOTICE = 20,
    MSGBOX_ACTION_EMPTY_LIST_NOTICE = 21,
    MSGBOX_ACTION_CONFIRM = 22, // answer the modal box
    MSGBOX_ACTION_OTHER_NOTICE = 23,
    MSGBOX_ACTION_START_PAGE = 24,
    MSGBOX_ACTION_TEXT_LENGTH_NOTICE = 30,
};

// The handlers of the box's first and second button.
void MessageBoxYesAction(const NodeEvent& event);
void MessageBoxNoAction(const NodeEvent& event);

// Saves the working values together with what the simple mode and the start page hold back. False when the engine has
// refused, and told the user why.
bool SaveAllSettings();
