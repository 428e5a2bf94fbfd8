// The contents of a Boot#### or Driver#### variable.
#pragma once

#include <array>
#include <optional>

#include "platform/bytes.h"
#include "platform/uefi/device_path.h"

inline constexpr uint32_t LOAD_OPTION_ACTIVE = 0x1;
inline constexpr uint32_t LOAD_OPTION_HIDDEN = 0x8;

// What is started from a volume when nothing names a file.
inline constexpr char16_t REMOVABLE_MEDIA_LOADER[] = u"\\EFI\\BOOT\\BOOTX64.EFI";

// Its fields borrow from the variable's value.
struct LoadOptionView {
    uint32_t attributes = 0;
    ByteSpan description;  // UTF-16, without the terminator
    ByteSpan filePathList; // starts with a well-formed device path
    ByteSpan optionalData;
};

// None when the bytes do not hold what they claim.
std::optional<LoadOptionView> ViewLoadOption(ByteSpan value);

// "Boot0001" for u"Boot" and 1.
using OptionVariableName = std::array<char16_t, 11>;
OptionVariableName MakeOptionVariableName(const char16_t* prefix, uint16_t number);
