#pragma once

#include <cstdint>

// What a node shows. It decides where the node's value comes from and which widget events reach its handler.
enum CONTENT_TYPE : uint32_t {
    CONTENT_NONE = 0,

    // Parts of an engine page.
    CONTENT_PROMPT = 65536,
    CONTENT_HELP = 65537,
    CONTENT_VALUE = 65538,
    CONTENT_READOUT = 65541,
    CONTENT_PAGE = 65552,
    CONTENT_STATEMENT_LIST = 65553,
    CONTENT_STATEMENT_ROW = 65554,
    CONTENT_FOCUSABLE_PROMPT = 262145,

    // Items that show their TextId.
    CONTENT_TEXT = 65555,
    CONTENT_LABEL = 65584,
    CONTENT_BUTTON = 65557,
    CONTENT_POINTER_BUTTON = 65574, // never takes the focus
    CONTENT_FOCUS_BUTTON = 65575,   // the handler also hears of focus changes
    CONTENT_TOOL_BUTTON = 65576,    // the handler also hears of the pointer entering and leaving
    CONTENT_TABLE_ITEM = 65559,     // has no value and never takes the focus
    CONTENT_BLANK_ITEM = 65668,     // has no value

    // Items with a fixed English title.
    CONTENT_TITLE_SETUP = 65664,
    CONTENT_TITLE_BOOT = 65665,
    CONTENT_TITLE_BOOT_ORDER = 65666,
    CONTENT_TITLE_BBS_PRIORITIES = 65667,

    // Items with a value of their own; the UI_ITEM_DATA member that holds it is named.
    CONTENT_PAGE_LINK = 65540,      // ITEM_PAGE_LINK
    CONTENT_PAGE_PATH = 65560,      // Number is the page id
    CONTENT_STRING_LIST = 65566,    // ITEM_STRING_LIST; Esc closes the dialog
    CONTENT_TOOL_LIST = 65577,      // ITEM_STRING_LIST; Esc goes to the handler
    CONTENT_EDIT_FIELD = 65567,     // ITEM_TEXT
    CONTENT_PPPOE_ACCOUNT = 65593,  // ITEM_TEXT
    CONTENT_PPPOE_PASSWORD = 65594, // ITEM_TEXT
    CONTENT_PASSWORD_FIELD = 65857, // ITEM_TEXT, filled key by key
    CONTENT_PROGRESS = 65825,       // Number is the percentage
    CONTENT_TILE_ORDER = 65585,     // ITEM_ORDER; the Number of each child identifies it
    CONTENT_BOOT_ORDER = 65619,     // the same, and a new order goes into gPendingBootOrder
    CONTENT_BOOT_OPTION = 65620,    // Number is the option number
    CONTENT_BOOT_ENTRY = 65651,     // Number is the boot-menu entry, which a click boots
    CONTENT_FAVORITE = 266241,      // TextId in the package of the node's Control
    CONTENT_CHOICE = 266242,        // ITEM_CHOICE
    CONTENT_SWITCH = 266243,        // Number is the flag
    CONTENT_HOVER_SWITCH = 266244,  // the same; the handler also hears of the pointer

    // The fields of the date and time dialog (ITEM_TIME).
    CONTENT_YEAR = 65568,
    CONTENT_MONTH = 65569,
    CONTENT_DAY = 65570,
    CONTENT_HOUR = 65571,
    CONTENT_MINUTE = 65572,
    CONTENT_SECOND = 65573,

    // The first of four octet fields each (ITEM_OCTET); see OctetContent.
    CONTENT_IP_ADDRESS = 65595,
    CONTENT_SUBNET_MASK = 65599,
    CONTENT_GATEWAY = 65603,
    CONTENT_NAME_SERVER = 65607,
    CONTENT_LAST_OCTET = 65610,

    // Roots and panels.
    CONTENT_TAB_BAR = 65551,
    CONTENT_ADVANCED_MODE = 65556,   // Esc goes back one page
    CONTENT_MONITOR = 65561,         // the handler hears the timer while its screen is shown
    CONTENT_SIMPLE_MODE = 65562,     // likewise
    CONTENT_TOOL_PAGE = 65563,       // Esc goes to the handler, or closes a page that has none
    CONTENT_FAVORITES_FRAME = 65564, // Esc and unused keys go to the handler
    CONTENT_DIALOG_FRAME = 65792,    // Esc closes it; the handler hears the timer
    CONTENT_PROGRESS_FRAME = 65824,
    CONTENT_PASSWORD_FRAME = 65856,
    CONTENT_POPUP_LIST_FRAME = 65888,
    CONTENT_UPDATER_FRAME = 266246,    // Esc and unused keys go to the handler
    CONTENT_PROFILE_FRAME = 266247,    // likewise
    CONTENT_SCREENSHOT_FRAME = 266248, // Esc goes to the handler

    // The start page and its two sub-pages.
    CONTENT_SETUP_TILE = 65586,
    CONTENT_LEAVE_TILE = 65587,
    CONTENT_SHELL_TILE = 65588,
    CONTENT_BOOT_ORDER_TILE = 65589,
    CONTENT_BBS_TILE = 65590,
    CONTENT_START_PAGE = 65591,
    CONTENT_BOOT_ORDER_PAGE = 65616,
    CONTENT_BOOT_ORDER_BACK = 65617,
    CONTENT_BOOT_ORDER_MENU = 65618,
    CONTENT_BBS_BACK = 65648,
    CONTENT_BBS_PAGE = 65649,
    CONTENT_BBS_LIST = 65650,

    // The fan page.
    CONTENT_FAN_BUTTON = 65546,
    CONTENT_FAN_CURVE = 65547,
    CONTENT_FAN_CURVE_POINT = 65548,
};

// The content of octet 0 to 3 of an address.
constexpr CONTENT_TYPE OctetContent(CONTENT_TYPE address, uint32_t octet) {
    return static_cast<CONTENT_TYPE>(address + octet);
}

constexpr bool IsOctetContent(CONTENT_TYPE content) {
    return content >= CONTENT_IP_ADDRESS && content <= CONTENT_LAST_OCTET;
}

constexpr bool IsDateTimeContent(CONTENT_TYPE content) {
    return content >= CONTENT_YEAR && content <= CONTENT_SECOND;
}
