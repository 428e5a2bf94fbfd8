/*
 * Reads and writes the values of questions through their control records, and converts between raw
 * bytes, numbers and text. Width and offset come from the opcode and the variable from the record,
 * so callers need not know where a value lies. ResolveCurrentOption builds on these helpers to
 * find the option to show, and may write a replacement when the value matches none.
 */
#include "frontend/binding/question_values.h"

#include "core/variables/variable_indexes.h"
#include "forms/controls/callbacks.h"
#include "forms/ifr/ifr_fields.h"
#include "frontend/texts.h"

#include <algorithm>

namespace {

// Nothing comes back for a control of width 0, or when the default matches none of the options
// listed.
std::optional<size_t> FindDefaultOption(const SETUP_CONTROL_RECORD& control, const OPTION_LIST& list) {
    if (control.Width == 0) {
        return std::nullopt;
    }
    return FindOptionIndex(list, NumberFromBytes(ReadQuestionBytes(control, ValueSource::Defaults)));
}

// Values are compared as stored, and the first of equal ones wins. The list must not be empty, or
// the index would point at no option; ResolveCurrentOption turns that case away beforehand.
size_t FindSmallestOption(const OPTION_LIST& list) {
    const auto smaller = [](const QUESTION_OPTION& a, const QUESTION_OPTION& b) { return a.Value < b.Value; };
    return std::min_element(list.Options.begin(), list.Options.end(), smaller) - list.Options.begin();
}

// The default is taken only if it is among the options and can be written. Otherwise the smallest
// option is returned, whatever its own write reports.
size_t RepairOption(const SETUP_CONTROL_RECORD& control, const OPTION_LIST& list) {
    const std::optional<size_t> standard = FindDefaultOption(control, list);
    if (standard && !EFI_ERROR(WriteQuestionNumber(control, list.Options[*standard].Value))) {
        return *standard;
    }
    const size_t smallest = FindSmallestOption(list);
    WriteQuestionNumber(control, list.Options[smallest].Value);
    return smallest;
}

} // namespace

std::u16string StatementPrompt(const SETUP_CONTROL_RECORD& control) {
    return HiiText(control.HiiHandle, ReadOpcode<EFI_IFR_STATEMENT_HEADER>(control.Opcode).Prompt);
}

// Opcodes other than NUMERIC count as hexadecimal. Within NUMERIC, whatever is neither signed nor
// hexadecimal is shown as unsigned decimal.
NumberFormat NumberFormatOf(const SETUP_CONTROL_RECORD& control) {
    if (!IsOpcode(control.Opcode, EFI_IFR_NUMERIC_OP)) {
        return NUMBER_FORMAT_HEX;
    }
    switch (ReadOpcode<EFI_IFR_NUMERIC>(control.Opcode).Flags & EFI_IFR_DISPLAY) {
    case EFI_IFR_DISPLAY_INT_DEC:
        return NUMBER_FORMAT_SIGNED;
    case EFI_IFR_DISPLAY_UINT_HEX:
        return NUMBER_FORMAT_HEX;
    default:
        return NUMBER_FORMAT_UNSIGNED;
    }
}

std::vector<uint8_t> ReadQuestionBytes(const SETUP_CONTROL_RECORD& control, ValueSource source) {
    std::vector<uint8_t> bytes(GetValueWidth(control.Opcode));
    if (!bytes.empty()) {
        GetCachedValue(control.VariableIndex, GetVarStoreOffset(control), bytes.size(), bytes.data(), source);
    }
    return bytes;
}

// The lowest byte comes first, so 34 12 gives 0x1234. Missing high bytes are zero, and bytes
// beyond the eighth are ignored.
uint64_t NumberFromBytes(std::span<const uint8_t> bytes) {
    uint64_t value = 0;
    std::copy_n(bytes.begin(), std::min(bytes.size(), sizeof(value)), reinterpret_cast<uint8_t*>(&value));
    return value;
}

// Moves the sign bit to the top and shifts back arithmetically. For 0xFF of width 1, the shift is
// 56 and the result is -1 in 64 bits. The clamp keeps the shift between 0 and 56, as a shift by 64
// would be undefined.
uint64_t SignExtend(uint64_t value, size_t width) {
    const size_t unusedBits = 64 - 8 * std::clamp<size_t>(width, 1, sizeof(value));
    return static_cast<int64_t>(value << unusedBits) >> unusedBits;
}

std::u16string TextFromBytes(std::span<const uint8_t> bytes) {
    std::u16string text(bytes.size() / sizeof(char16_t), u'\0');
    std::copy_n(bytes.begin(), text.size() * sizeof(char16_t), reinterpret_cast<uint8_t*>(text.data()));
    // Without a terminator, find gives the largest size_t, and the minimum keeps the full length.
    text.resize(std::min(text.size(), text.find(u'\0')));
    return text;
}

EFI_STATUS WriteQuestionBytes(const SETUP_CONTROL_RECORD& control, std::span<const uint8_t> bytes) {
    std::vector<uint8_t> value(GetValueWidth(control.Opcode));
    std::copy_n(bytes.begin(), std::min(bytes.size(), value.size()), value.begin());
    return SetCachedValue(control.VariableIndex, GetVarStoreOffset(control), value.size(), value.data());
}

// Passes all eight bytes and lets WriteQuestionBytes cut them. The low bytes come first, so 0x1234
// in a question of one byte is stored as 0x34.
EFI_STATUS WriteQuestionNumber(const SETUP_CONTROL_RECORD& control, uint64_t value) {
    return WriteQuestionBytes(control, {reinterpret_cast<const uint8_t*>(&value), sizeof(value)});
}

bool WantsCallback(const SETUP_CONTROL_RECORD& control) {
    return (control.Flags & CONTROL_FLAG_CALLBACK) != 0;
}

// A question without a callback reports success, so callers can treat the result alike for both
// sorts.
EFI_STATUS TellDriverOfChange(const SETUP_CONTROL_RECORD& control) {
    return WantsCallback(control) ? InvokeQuestionCallback(control, control.QuestionId, CALLBACK_ACTION_CHANGE)
                                  : EFI_SUCCESS;
}

std::optional<size_t> FindOptionIndex(const OPTION_LIST& list, uint64_t value) {
    const auto found = std::find_if(list.Options.begin(), list.Options.end(),
                                    [value](const QUESTION_OPTION& option) { return option.Value == value; });
    if (found == list.Options.end()) {
        return std::nullopt;
    }
    return found - list.Options.begin();
}

size_t ResolveCurrentOption(const SETUP_CONTROL_RECORD& control, const OPTION_LIST& list) {
    const uint32_t variable = control.VariableIndex;
    // The selectors that delete an option always rest on their first entry.
    if (list.Options.empty() || variable == VARIABLE_DELETE_BOOT_OPTION || variable == VARIABLE_DELETE_DRIVER_OPTION) {
        return 0;
    }
    if (const std::optional<size_t> index = FindOptionIndex(list, NumberFromBytes(ReadQuestionBytes(control)))) {
        return *index;
    }
    // Writing one slot of an order would rearrange all the others.
    if (variable == VARIABLE_BOOT_ORDER || variable == VARIABLE_DRIVER_ORDER) {
        return 0;
    }
    return RepairOption(control, list);
}
