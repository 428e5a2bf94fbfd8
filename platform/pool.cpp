#include "platform/pool.h"

void* AllocateZeroedBuffer(size_t size) {
    void* buffer = nullptr;
    if (EFI_ERROR(gBS->AllocatePool(EfiBootServicesData, size, &buffer)))
        return nullptr;
    return std::memset(buffer, 0, size);
}

void WipeMemory(void* buffer, size_t size) {
    auto* bytes = static_cast<volatile uint8_t*>(buffer);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = 0;
}
