// The property codes that single widget classes add to those of CWidget, and the values that some of them take.
// A picture is named either by a firmware file (..._FILE) or by an image set and an id in it (..._SET, ..._ID).
#pragma once

#include <cstdint>

// Widgets that show a text.
inline constexpr uint32_t PROP_TEXT_VALIGN = 328; // 0 top, 1 centre, 2 bottom
inline constexpr uint32_t PROP_TEXT_X = 333;
inline constexpr uint32_t PROP_TEXT_RIGHT_INSET = 334;

// Text label.
inline constexpr uint32_t PROP_LABEL_MIN_HEIGHT = 402;

// Push button and favourite entry.
inline constexpr uint32_t PROP_BUTTON_FACE_AUTO_SIZE = 349;
inline constexpr uint32_t PROP_BUTTON_ICON_SIZE = 350;
inline constexpr uint32_t PROP_BUTTON_WIDTH = 351;
inline constexpr uint32_t PROP_BUTTON_ICON_PLACEMENT = 352; // an ICON_PLACEMENT
inline constexpr uint32_t PROP_BUTTON_ACTIVATE_ON_FOCUS = 392;
inline constexpr uint32_t PROP_BUTTON_TEXT_BACK_COLOR = 396;
inline constexpr uint32_t PROP_BUTTON_TEXT_BACK_COLOR_FOCUSED = 397;
inline constexpr uint32_t PROP_BUTTON_CLICK_WITHOUT_FOCUS = 399;
inline constexpr uint32_t PROP_BUTTON_REPORT_POINTER = 401;
inline constexpr uint32_t PROP_BUTTON_TEXT_AUTO_HEIGHT = 406;
inline constexpr uint32_t PROP_FAV_MARKER_ICON = 604;
inline constexpr uint32_t PROP_FAV_MARKER_ICON_HOT = 605;

// Page containers.
inline constexpr uint32_t PROP_PAGE_KEY_MODE = 353; // a PAGE_KEY_MODE
inline constexpr uint32_t PROP_PAGE_TIMER = 354;    // period in ticks of 100 ms
inline constexpr uint32_t PROP_PAGE_CLIP = 405;

// Row and horizontal list.
inline constexpr uint32_t PROP_ROW_KEY_MODE = 407; // a ROW_KEY_MODE
inline constexpr uint32_t PROP_LIST_ACTIVATE_ON_FOCUS = 388;
inline constexpr uint32_t PROP_LIST_NO_WRAP = 400;

// Titled image.
inline constexpr uint32_t PROP_TITLE_X = 403;
inline constexpr uint32_t PROP_TITLE_Y = 404;

// Edit box.
inline constexpr uint32_t PROP_EDIT_COMMIT_ON_CHANGE = 355;

// Line graph and fan-curve editor.
inline constexpr uint32_t PROP_GRAPH_PROFILE = 361; // points to a FAN_PROFILE_RECORD in pixels
inline constexpr uint32_t PROP_GRAPH_OFFSET_X = 364;
inline constexpr uint32_t PROP_GRAPH_OFFSET_Y = 365;
inline constexpr uint32_t PROP_GRAPH_OPTIONS = 387; // points to GRAPH_OPTIONS
inline constexpr uint32_t PROP_GRAPH_CURVE_COLOR = 389;

// List box; a drop-down hands the colours on to its list.
inline constexpr uint32_t PROP_LIST_AUTO_HEIGHT = 390;
inline constexpr uint32_t PROP_LIST_CANCEL_ON_CLICK_OUTSIDE = 408;
inline constexpr uint32_t PROP_LIST_TEXT_COLOR = 1010;
inline constexpr uint32_t PROP_LIST_BACK_COLOR = 1011;
inline constexpr uint32_t PROP_LIST_TEXT_COLOR_FOCUSED = 1012;
inline constexpr uint32_t PROP_LIST_BACK_COLOR_FOCUSED = 1013;
inline constexpr uint32_t PROP_LIST_TEXT_COLOR_HOVER = 1014;
inline constexpr uint32_t PROP_LIST_BACK_COLOR_HOVER = 1015;
inline constexpr uint32_t PROP_LIST_ROW_TEXT_COLOR = 1016;
inline constexpr uint32_t PROP_LIST_ROW_BACK_COLOR = 1017;
inline constexpr uint32_t PROP_LIST_ROW_TEXT_COLOR_FOCUSED = 1018;
inline constexpr uint32_t PROP_LIST_ROW_BACK_COLOR_FOCUSED = 1019;
inline constexpr uint32_t PROP_LIST_ROW_TEXT_COLOR_HOVER = 1020;
inline constexpr uint32_t PROP_LIST_ROW_BACK_COLOR_HOVER = 1021;
inline constexpr uint32_t PROP_LIST_ROW_TEXT_COLOR_HOVER_FOCUSED = 1022;
inline constexpr uint32_t PROP_LIST_ROW_BACK_COLOR_HOVER_FOCUSED = 1023;

// Drop-down.
inline constexpr uint32_t PROP_DROP_DOWN_KEEP_INSIDE = 391;
inline constexpr uint32_t PROP_DROP_DOWN_ARROW_HEIGHT = 512;
inline constexpr uint32_t PROP_DROP_DOWN_ARROW_WIDTH = 513;

// Slide switch.
inline constexpr uint32_t PROP_SWITCH_LABEL_MODE = 398; // a SWITCH_LABELS
inline constexpr uint32_t PROP_SWITCH_ON_FILE = 501;
inline constexpr uint32_t PROP_SWITCH_OFF_FILE = 502;
inline constexpr uint32_t PROP_SWITCH_ON_FILE_DISABLED = 503;
inline constexpr uint32_t PROP_SWITCH_OFF_FILE_DISABLED = 504;
inline constexpr uint32_t PROP_SWITCH_ON_FILE_HOVER = 505;
inline constexpr uint32_t PROP_SWITCH_OFF_FILE_HOVER = 506;
inline constexpr uint32_t PROP_SWITCH_ON_FILE_FOCUSED = 507;
inline constexpr uint32_t PROP_SWITCH_OFF_FILE_FOCUSED = 508;
inline constexpr uint32_t PROP_SWITCH_ON_FILE_HOVER_FOCUSED = 509;
inline constexpr uint32_t PROP_SWITCH_OFF_FILE_HOVER_FOCUSED = 510;
inline constexpr uint32_t PROP_SWITCH_ON_SET = 539;
inline constexpr uint32_t PROP_SWITCH_OFF_SET = 540;
inline constexpr uint32_t PROP_SWITCH_ON_SET_DISABLED = 541;
inline constexpr uint32_t PROP_SWITCH_OFF_SET_DISABLED = 542;
inline constexpr uint32_t PROP_SWITCH_ON_SET_HOVER = 543;
inline constexpr uint32_t PROP_SWITCH_OFF_SET_HOVER = 544;
inline constexpr uint32_t PROP_SWITCH_ON_SET_HOVER_FOCUSED = 545;
inline constexpr uint32_t PROP_SWITCH_OFF_SET_HOVER_FOCUSED = 546;
inline constexpr uint32_t PROP_SWITCH_ON_SET_FOCUSED = 547;
inline constexpr uint32_t PROP_SWITCH_OFF_SET_FOCUSED = 548;
inline constexpr uint32_t PROP_SWITCH_ON_ID = 549;
inline constexpr uint32_t PROP_SWITCH_OFF_ID = 550;
inline constexpr uint32_t PROP_SWITCH_ON_ID_DISABLED = 551;
inline constexpr uint32_t PROP_SWITCH_OFF_ID_DISABLED = 552;
inline constexpr uint32_t PROP_SWITCH_ON_ID_HOVER_FOCUSED = 553;
inline constexpr uint32_t PROP_SWITCH_OFF_ID_HOVER_FOCUSED = 554;
inline constexpr uint32_t PROP_SWITCH_ON_ID_HOVER = 555;
inline constexpr uint32_t PROP_SWITCH_OFF_ID_HOVER = 556;
inline constexpr uint32_t PROP_SWITCH_ON_ID_FOCUSED = 557;
inline constexpr uint32_t PROP_SWITCH_OFF_ID_FOCUSED = 558;

// Scale.
inline constexpr uint32_t PROP_SCALE_START_ANGLE = 517;
inline constexpr uint32_t PROP_SCALE_END_ANGLE = 518;
inline constexpr uint32_t PROP_SCALE_FACE_FILE = 514;
inline constexpr uint32_t PROP_SCALE_FIRST_NEEDLE_FILE = 515;
inline constexpr uint32_t PROP_SCALE_SECOND_NEEDLE_FILE = 516;
inline constexpr uint32_t PROP_SCALE_FACE_SET = 559;
inline constexpr uint32_t PROP_SCALE_FIRST_NEEDLE_SET = 560;
inline constexpr uint32_t PROP_SCALE_SECOND_NEEDLE_SET = 561;
inline constexpr uint32_t PROP_SCALE_FACE_ID = 562;
inline constexpr uint32_t PROP_SCALE_FIRST_NEEDLE_ID = 563;
inline constexpr uint32_t PROP_SCALE_SECOND_NEEDLE_ID = 564;

// Date and time editors: the size of a field, and the pictures of the up, down, "Set" and "Cancel" buttons.
inline constexpr uint32_t PROP_EDITOR_FIELD_WIDTH = 527;
inline constexpr uint32_t PROP_EDITOR_FIELD_HEIGHT = 528;
inline constexpr uint32_t PROP_EDITOR_UP_FILE = 519;
inline constexpr uint32_t PROP_EDITOR_UP_FILE_HOVER = 521;
inline constexpr uint32_t PROP_EDITOR_UP_FILE_FOCUSED = 522;
inline constexpr uint32_t PROP_EDITOR_DOWN_FILE = 523;
inline constexpr uint32_t PROP_EDITOR_DOWN_FILE_HOVER = 525;
inline constexpr uint32_t PROP_EDITOR_DOWN_FILE_FOCUSED = 526;
inline constexpr uint32_t PROP_EDITOR_CONFIRM_FILE = 529;
inline constexpr uint32_t PROP_EDITOR_CONFIRM_FILE_HOVER = 531;
inline constexpr uint32_t PROP_EDITOR_CONFIRM_FILE_FOCUSED = 532;
inline constexpr uint32_t PROP_EDITOR_CANCEL_FILE = 533;
inline constexpr uint32_t PROP_EDITOR_CANCEL_FILE_HOVER = 535;
inline constexpr uint32_t PROP_EDITOR_CANCEL_FILE_FOCUSED = 536;
inline constexpr uint32_t PROP_EDITOR_UP_SET = 565;
inline constexpr uint32_t PROP_EDITOR_UP_SET_HOVER = 567;
inline constexpr uint32_t PROP_EDITOR_UP_SET_FOCUSED = 568;
inline constexpr uint32_t PROP_EDITOR_DOWN_SET = 569;
inline constexpr uint32_t PROP_EDITOR_DOWN_SET_HOVER = 571;
inline constexpr uint32_t PROP_EDITOR_DOWN_SET_FOCUSED = 573;
inline constexpr uint32_t PROP_EDITOR_CONFIRM_SET = 574;
inline constexpr uint32_t PROP_EDITOR_CONFIRM_SET_HOVER = 576;
inline constexpr uint32_t PROP_EDITOR_CONFIRM_SET_FOCUSED = 577;
inline constexpr uint32_t PROP_EDITOR_CANCEL_SET = 578;
inline constexpr uint32_t PROP_EDITOR_CANCEL_SET_HOVER = 580;
inline constexpr uint32_t PROP_EDITOR_CANCEL_SET_FOCUSED = 581;
inline constexpr uint32_t PROP_EDITOR_UP_ID = 582;
inline constexpr uint32_t PROP_EDITOR_UP_ID_HOVER = 584;
inline constexpr uint32_t PROP_EDITOR_UP_ID_FOCUSED = 585;
inline constexpr uint32_t PROP_EDITOR_DOWN_ID = 586;
inline constexpr uint32_t PROP_EDITOR_DOWN_ID_HOVER = 588;
inline constexpr uint32_t PROP_EDITOR_DOWN_ID_FOCUSED = 589;
inline constexpr uint32_t PROP_EDITOR_CONFIRM_ID = 590;
inline constexpr uint32_t PROP_EDITOR_CONFIRM_ID_HOVER = 592;
inline constexpr uint32_t PROP_EDITOR_CONFIRM_ID_FOCUSED = 593;
inline constexpr uint32_t PROP_EDITOR_CANCEL_ID = 594;
inline constexpr uint32_t PROP_EDITOR_CANCEL_ID_HOVER = 596;
inline constexpr uint32_t PROP_EDITOR_CANCEL_ID_FOCUSED = 597;

// Tree node.
inline constexpr uint32_t PROP_TREE_EXPANDABLE = 348;
inline constexpr uint32_t PROP_TREE_ICON_EXPANDED = 599;
inline constexpr uint32_t PROP_TREE_ICON_COLLAPSED = 600;
inline constexpr uint32_t PROP_TREE_ICON_SPARE = 601; // accepted, but never drawn
inline constexpr uint32_t PROP_TREE_BUTTON_ICON = 602;
inline constexpr uint32_t PROP_TREE_BUTTON_ICON_HOT = 603;

enum ICON_PLACEMENT : uint8_t {
    ICON_PLACEMENT_NONE = 0,
    ICON_PLACEMENT_LEFT = 1,
    ICON_PLACEMENT_RIGHT = 2,
    ICON_PLACEMENT_ABOVE = 3,
};

// What a page does with the arrow and Tab keys that its children hand up.
enum PAGE_KEY_MODE : uint32_t {
    PAGE_KEYS_WRAP = 0,          // the arrows circle through the page
    PAGE_KEYS_PASS_AT_ENDS = 1,  // the arrows leave the page at either end, unless it is a top-level page
    PAGE_KEYS_TAB_CYCLES = 2,    // Left and Right leave at the ends, Tab circles, Up and Down do nothing
    PAGE_KEYS_PASS_DOWN = 3,     // Left and Right circle, Down leaves, Up does nothing
    PAGE_KEYS_PASS_UP = 4,       // Left and Right circle, Up leaves, Down does nothing
    PAGE_KEYS_PASS_VERTICAL = 5, // Left and Right circle, Up and Down leave
    PAGE_KEYS_STOP_AT_ENDS = 6,  // Left and Right stop at the ends, Up and Down do nothing
    PAGE_KEYS_PASS_ALL = 7,      // every message goes to the parent
    PAGE_KEYS_DIALOG = 8,        // this and all higher values act as PAGE_KEYS_TAB_CYCLES
};

enum ROW_KEY_MODE : int32_t {
    ROW_KEYS_PASS = 0,          // Left, Right and Tab go to the page
    ROW_KEYS_CYCLE = 1,         // Left, Right and Tab circle through the row
    ROW_KEYS_RIGHT_ALIGNED = 3, // the row fills from the right; Left and Right circle, Tab goes to the page
};

enum SWITCH_LABELS : uint8_t {
    SWITCH_LABELS_NONE = 0,
    SWITCH_LABELS_ON_OFF = 1,
    SWITCH_LABELS_PWM_DC = 2,
};

struct GRAPH_OPTIONS {
    bool showProfile = false; // draw the fan profile's curve instead of the samples
    uint16_t fullScale = 0;   // the sample value that reaches the top of the graph
};
