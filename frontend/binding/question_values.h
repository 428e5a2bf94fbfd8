// The working values of questions, read and written by their control records.
#pragma once

#include "core/setup_data/records.h"
#include "core/variables/value_cache.h"
#include "forms/ifr/options.h"
#include "gui/widget_base/display_style.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

// The text on the left of any statement.
std::u16string StatementPrompt(const SETUP_CONTROL_RECORD& control);

// How a NUMERIC wants to be shown.
NumberFormat NumberFormatOf(const SETUP_CONTROL_RECORD& control);

// The question's bytes in its full width; zeros when they cannot be read.
std::vector<uint8_t> ReadQuestionBytes(const SETUP_CONTROL_RECORD& control, ValueSource source = ValueSource::Current);

uint64_t NumberFromBytes(std::span<const uint8_t> bytes);

// Widens a signed number of `width` bytes.
uint64_t SignExtend(uint64_t value, size_t width);
// Up to the terminator; a text that fills its question has none.
std::u16string TextFromBytes(std::span<const uint8_t> bytes);

// The bytes are cut or padded with zeros to the question's width.
EFI_STATUS WriteQuestionBytes(const SETUP_CONTROL_RECORD& control, std::span<const uint8_t> bytes);
EFI_STATUS WriteQuestionNumber(const SETUP_CONTROL_RECORD& control, uint64_t value);

bool WantsCallback(const SETUP_CONTROL_RECORD& control);
// CHANGING and CHANGED, for a question that wants them.
EFI_STATUS TellDriverOfChange(const SETUP_CONTROL_RECORD& control);

std::optional<size_t> FindOptionIndex(const OPTION_LIST& list, uint64_t value);

// The option that a ONE_OF shows. A working value that matches no option is replaced by the default, or else by the
// smallest option.
size_t ResolveCurrentOption(const SETUP_CONTROL_RECORD& control, const OPTION_LIST& list);
