#pragma once

// The fields of statements and questions. Each accessor answers 0 for null and for an opcode without that field.

#include <optional>

#include "core/setup_data/records.h"
#include "forms/ifr/opcodes.h"

inline constexpr uint16_t NO_COMPARE_VALUE = 0xFFFF;

// Of questions and RESET_BUTTON only; the prompt of a TEXT or SUBTITLE is in its control record.
EFI_STRING_ID GetPromptToken(Opcode opcode);
EFI_STRING_ID GetHelpToken(Opcode opcode);
// Of FORM, SUBTITLE and FORM_SET.
EFI_STRING_ID GetTitleToken(Opcode opcode);

// The range of a NUMERIC; for PASSWORD and STRING the length limits in characters.
uint64_t GetMinimumValue(Opcode opcode);
uint64_t GetMaximumValue(Opcode opcode);
uint64_t GetStepValue(Opcode opcode);

// Bytes of storage; 0 for an ORDERED_LIST, whose width depends on its options (see GetQuestionStorageSize).
uint16_t GetValueWidth(Opcode opcode);
// Where the control's value starts in its variable. A name/value variable holds one value, at offset 0.
uint16_t GetVarStoreOffset(const SETUP_CONTROL_RECORD& control);
// EFI_IFR_STORAGE_* of a DATE or TIME.
uint8_t GetDateTimeStorage(Opcode opcode);

// The value compared by the first EQ_ID_VAL behind the last SUPPRESS_IF between `scopeStart` and `opcode`.
uint16_t FindSuppressCompareValue(Opcode scopeStart, Opcode opcode);

// CONTROL_TYPE_CHECKBOX_GUID for a CHECKBOX whose scope holds the marker GUID, else CONTROL_TYPE_CHECKBOX.
CONTROL_TYPE GetCheckboxControlType(Opcode checkbox);

// The bytes that a value of a fixed-size type takes; 0 for the other types.
uint16_t GetIfrTypeWidth(EFI_IFR_TYPE type);
// The IFR type of a UINT8 to UINT64 opcode; nothing for another opcode.
std::optional<EFI_IFR_TYPE> GetConstantType(Opcode opcode);

struct IFR_VALUE {
    EFI_IFR_TYPE Type = EFI_IFR_TYPE_UNDEFINED;
    uint16_t Width = 0;             // 0 when the value is not a constant
    std::span<const uint8_t> Bytes; // fewer than Width when the opcode is cut short
};
// The value of a DEFAULT or ONE_OF_OPTION.
IFR_VALUE ConvertIfrValue(Opcode defaultOrOption);
