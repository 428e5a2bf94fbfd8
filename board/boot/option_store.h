// The Boot#### variables and their order, as the board edits them.
#pragma once

#include <string_view>
#include <vector>

#include "platform/load_option.h"

namespace board {

using Bytes = std::vector<uint8_t>;

struct StoredOption {
    uint16_t number;
    uint32_t attributes;
    Bytes filePathList;

    const EFI_DEVICE_PATH_PROTOCOL* Path() const {
        return reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(filePathList.data());
    }
};

// The well-formed ones.
std::vector<StoredOption> ReadBootOptions();

// Stores an active option under the lowest free number, at the end of the boot order.
void AddBootOption(std::u16string_view description, ByteSpan filePathList);

// Also takes it out of the boot order and deletes its hot keys, since its number will be used again.
void RemoveBootOption(uint16_t number);

inline void Append(Bytes& bytes, ByteSpan more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
}

} // namespace board
