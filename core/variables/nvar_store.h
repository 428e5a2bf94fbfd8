#pragma once

// Reads variables from an image of the platform's NVRAM store. The image is outside input: nothing in it is trusted.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/uefi/types.h"

inline constexpr uint8_t NVAR_ASCII_NAME = 0x02;
inline constexpr uint8_t NVAR_GUID_INLINE = 0x04;
inline constexpr uint8_t NVAR_DATA_ONLY = 0x08;
inline constexpr uint8_t NVAR_EXTENDED_HEAD = 0x10;
inline constexpr uint8_t NVAR_VALID = 0x80;

inline constexpr uint8_t NVAR_EXTENDED_CHECKSUM = 0x01;
inline constexpr uint32_t NVAR_NO_LINK = 0xFFFFFF;

struct NVAR_STORE_CONTEXT {
    std::span<const uint8_t> Image;
    std::optional<size_t> FirstVariable; // where every search starts; none in a store without variables
};

// The store borrows the image.
NVAR_STORE_CONTEXT InitNvarStore(std::span<const uint8_t> image, size_t firstOffset = 0);
// The newest intact version of a variable's data, inside the image.
std::optional<std::span<const uint8_t>> FindNvarData(std::u16string_view name, const EFI_GUID& guid,
                                                     const NVAR_STORE_CONTEXT& store);
// The same with the contract of the GetVariable service.
EFI_STATUS NvarGetVariable(const char16_t* name, const EFI_GUID* guid, size_t* dataSize, void* data,
                           const NVAR_STORE_CONTEXT& store);
