#pragma once

#include "platform/uefi/types.h"

// The image set of the setup screens, which the board serves through its image-resource protocol.
inline constexpr EFI_GUID GUI_IMAGE_SET_GUID = "CC5840D2-D8EA-459E-BAF4-349AC710EBBE"_guid;

// The numbers of its pictures. board/pictures/*.pictures says how each one is made, and refers to them by these names.
enum PictureId : uint16_t {
    PICTURE_SWITCH_ON = 0x100,
    PICTURE_SWITCH_ON_FOCUSED,
    PICTURE_SWITCH_ON_HOVER,
    PICTURE_SWITCH_ON_HOVER_FOCUSED,
    PICTURE_SWITCH_ON_DISABLED,
    PICTURE_SWITCH_OFF,
    PICTURE_SWITCH_OFF_FOCUSED,
    PICTURE_SWITCH_OFF_HOVER,
    PICTURE_SWITCH_OFF_HOVER_FOCUSED,
    PICTURE_SWITCH_OFF_DISABLED,
    PICTURE_CHECK_BOX_CLEAR = 0x110,
    PICTURE_CHECK_BOX_CLEAR_LIT,
    PICTURE_CHECK_BOX_TICKED,
    PICTURE_CHECK_BOX_TICKED_LIT,
    PICTURE_TREE_EXPANDED = 512,
    PICTURE_TREE_COLLAPSED,
    PICTURE_TREE_LEAF,
    PICTURE_TREE_ADD = 540,
    PICTURE_TREE_ADD_HOT,
    PICTURE_FAVORITE_REMOVE,
    PICTURE_FAVORITE_REMOVE_HOT,
    PICTURE_FAN_STOPPED = 1837,
    GRAPH_FILL_IMAGE_ID = 1838,
    PICTURE_FAN_SHORT_FRAMES = 1839, // 6 frames, played from the last to the first
    PICTURE_FAN_LONG_FRAMES = 1845,  // 10 frames, likewise
    PICTURE_SEQUENCE_A_FRAMES = 2385, // 28 frames each
    PICTURE_SEQUENCE_B_FRAMES = 2415,
    PICTURE_CURSOR_ARROW = 2560,
    PICTURE_CURSOR_HAND = 2561,
};

// The firmware files of the GUI fonts, in the order in which they are searched for a character.
inline constexpr EFI_GUID GUI_FONT_FILE_GUIDS[] = {
    "10131007-9EDD-469F-A07A-6D875C1FF85F"_guid,
    "5C617E2E-B148-41C2-A6BA-886BC6A09420"_guid,
    "F1D5B606-ABF8-4DD1-93F3-165EFB07C8A1"_guid,
};
