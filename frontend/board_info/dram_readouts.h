// What the memory controller really runs at, shown beside the memory questions.
#pragma once

#include "platform/uefi/types.h"

#include <optional>
#include <string>

// Kinds 0 to 3 stand for one to four channels, whose numbers are the selectors. Any other kind is its own selector.
inline constexpr uint8_t DRAM_READOUT_LAST_CHANNEL = 3;
inline constexpr uint8_t DRAM_READOUT_VOLTAGE = 255;

// The readout kind of the question with this prompt, if it has readouts.
std::optional<uint8_t> FindDramReadoutItem(EFI_STRING_ID prompt);

std::u16string GetDramReadoutText(EFI_STRING_ID prompt, uint8_t selector);
