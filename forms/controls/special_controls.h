#pragma once

// A control is special when its condition tests a variable whose GUID is in the special-GUID table. The value that
// the condition compares with is its special id.

#include "forms/ifr/opcodes.h"

struct SETUP_CONTROL_RECORD;
struct SPECIAL_GUID_RECORD;

inline constexpr uint16_t SPECIAL_ID_NONE = 0xFFFE;
// A template that the front end expands into one row for each entry of a list.
inline constexpr uint16_t SPECIAL_ID_TEMPLATE = 0xFFFF;

// SPECIAL_GUID_RECORD::Type
enum SPECIAL_CONTROL_TYPE : uint32_t {
    SPECIAL_CONTROL_BOOT_OVERRIDE = 1,
    SPECIAL_CONTROL_ACTION = 2,
    SPECIAL_CONTROL_NOTIFY_OWNER = 3,
    SPECIAL_CONTROL_LANGUAGE = 5,
    SPECIAL_CONTROL_LEGACY_GROUP = 7,
    SPECIAL_CONTROL_DRIVE_SECURITY = 8,
    SPECIAL_CONTROL_PAGE_LINK = 14,
    SPECIAL_CONTROL_DRIVER_HEALTH_COUNT = 16,
    SPECIAL_CONTROL_DRIVER_HEALTH_ACTION = 17,
    SPECIAL_CONTROL_DRIVER_OPTION = 18,
};

// The special ids of SPECIAL_CONTROL_ACTION controls.
enum SPECIAL_ACTION : uint8_t {
    SPECIAL_ACTION_SAVE_AND_EXIT = 1,
    SPECIAL_ACTION_DISCARD_AND_EXIT = 2,
    SPECIAL_ACTION_SAVE = 3,
    SPECIAL_ACTION_LOAD_PREVIOUS = 4,
    SPECIAL_ACTION_LOAD_DEFAULTS = 5,
    SPECIAL_ACTION_SAVE_USER_DEFAULTS = 6,
    SPECIAL_ACTION_RESTORE_USER_DEFAULTS = 7,
    SPECIAL_ACTION_REVIEW_CHANGES = 9,
    SPECIAL_ACTION_RESET_WITHOUT_SAVING = 10,
    SPECIAL_ACTION_FLASH_UPDATER = 0x27,
};

struct SPECIAL_CONDITION {
    Opcode Comparison = nullptr; // the deciding EQ_ID_VAL or EQ_ID_VAL_LIST; null when the control is not special
    uint32_t VariableIndex = 0;  // the variable that it tests
    const SPECIAL_GUID_RECORD* Special = nullptr;
};

// The variable that the control's outermost condition tests; 0 when it has no such condition.
uint32_t GetConditionVariableIndex(const SETUP_CONTROL_RECORD& control);
// Tries the control's conditions from the outermost inwards.
SPECIAL_CONDITION FindSpecialControlCondition(const SETUP_CONTROL_RECORD& control);
// SPECIAL_ID_NONE for an ordinary control, in which case `*special` becomes null.
uint16_t GetSpecialControlId(const SETUP_CONTROL_RECORD& control, const SPECIAL_GUID_RECORD** special = nullptr);

// Runs the front end's handler of a special action; only the low byte counts, and an unknown id does nothing.
void RunSpecialAction(uint16_t id);
