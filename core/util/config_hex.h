#pragma once

// The hexadecimal forms of HII configuration strings. Readers stop at the first character that is not a digit and
// accept both cases.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/pool.h"
#include "platform/uefi/types.h"

size_t CountHexDigits(std::u16string_view text);

// Number form: the last two digits are byte 0. `size` holds the buffer's size on entry and the size needed on return,
// also with EFI_BUFFER_TOO_SMALL.
EFI_STATUS HexTextToLittleEndianBytes(uint8_t* buffer, size_t& size, std::u16string_view text,
                                      size_t* digitCount = nullptr);
// String form: four digits for each UTF-16 unit. `size` as above.
EFI_STATUS HexTextToUnicodeBytes(uint8_t* buffer, size_t& size, std::u16string_view text, size_t* digitCount = nullptr);

// Number form in upper case: two digits a byte and a terminator, for which `text` must have room.
void BytesToHexTextReversed(std::span<char16_t> text, std::span<const uint8_t> bytes);
// Number form for up to 8 bytes, else string form up to the first zero character; upper case. Null without memory.
PoolString ValueToConfigHex(std::span<const uint8_t> value);
// String form in lower case. `size` is in bytes, terminator included, and is treated as above.
EFI_STATUS UnicodeToConfigHex(char16_t* text, size_t& size, std::u16string_view string);
// The bytes in their stored order, in lower case, and a terminator, for which `text` must have room.
void BufferToConfigHex(std::span<char16_t> text, std::span<const uint8_t> bytes);
