#pragma once

#include "core/setup_data/records.h"
#include "forms/ifr/ifr_fields.h"

// What a statement's opcode and scope say about it, beyond its type and texts.
struct QUESTION_INFO {
    uint32_t Flags = 0; // CONTROL_FLAG_* and the refresh ticks
    EFI_STRING_ID DevicePath = 0;
    uint16_t StorageSize = 0;
    uint16_t DefaultWidth = 0;
    uint8_t DefaultCount = 0; // of DEFAULT opcodes
    IFR_VALUE StdDefault;
    IFR_VALUE MfgDefault;
    bool HasInconsistentIf = false;
    bool HasNoSubmitIf = false;
    bool HasValueExpressions = false;
};

// `condition` is the outermost condition around the statement, or null.
QUESTION_INFO CollectQuestionInfo(Opcode statement, Opcode condition);

// Fills the room behind the record with the defaults.
void StoreQuestionDefaults(SETUP_CONTROL_RECORD& control, const QUESTION_INFO& info);
