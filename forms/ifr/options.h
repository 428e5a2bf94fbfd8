#pragma once

// The choices of ONE_OF, CHECKBOX and ORDERED_LIST questions.

#include "forms/ifr/opcodes.h"

struct SETUP_CONTROL_RECORD;

struct QUESTION_OPTION {
    EFI_STRING_ID Token;
    uint64_t Value;
};

struct OPTION_LIST {
    EFI_HII_HANDLE StringPackage = nullptr; // holds the options' texts: the engine's own package for a CHECKBOX
    PoolArray<QUESTION_OPTION> Options;
    bool HasCallback = false;
    uint16_t QuestionId = 0;
};

struct ORDERED_LIST_ENTRY_FORMAT {
    EFI_IFR_TYPE Type = EFI_IFR_TYPE_NUM_SIZE_8;
    uint32_t Width = 1;
};

// Replaces `list` by the options that are not suppressed right now; a CHECKBOX has "Disabled" and "Enabled".
EFI_STATUS GetOptionList(const SETUP_CONTROL_RECORD& control, OPTION_LIST& list);

// Taken from the first option that is not suppressed; one byte when there is none.
ORDERED_LIST_ENTRY_FORMAT GetOrderedListEntryWidth(const SETUP_CONTROL_RECORD& control);

// Bytes of one option's value: 1, 2, 4 or 8.
uint32_t GetOptionValueWidth(Opcode option);

// GetValueWidth, extended to an ORDERED_LIST: entry width times the most entries that it holds.
size_t GetQuestionStorageSize(const SETUP_CONTROL_RECORD& control);
