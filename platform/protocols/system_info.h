// What the board knows about its processor and memory.
#pragma once

#include "platform/uefi/types.h"

struct SYSTEM_CLOCK_INFO_PROTOCOL {
    static constexpr EFI_GUID GUID = "C95F8BD2-6C07-488D-95D3-603597ACFABF"_guid;

    uint32_t CpuClock;    // MHz
    uint32_t ApuClock;    // tenths of a MHz
    uint32_t CpuRatio;    // thousandths
    uint32_t MemoryClock; // MHz
    uint32_t MemorySize;  // MB
};

struct CPU_NAME_RECORD {
    uint64_t Reserved[2];
    const char* Name;
};

struct CPU_NAME_PROTOCOL {
    static constexpr EFI_GUID GUID = "F109F361-370C-4D9C-B1AB-7CA2D4C8B3FF"_guid;

    // The record stays the provider's.
    EFI_STATUS(EFIAPI* GetCpuRecord)(CPU_NAME_PROTOCOL* self, size_t processor, const CPU_NAME_RECORD** record);
};

struct DIMM_INFO_RECORD {
    char16_t Name[52];
    uint64_t Size;  // MB
    uint64_t Speed; // MHz
};
static_assert(sizeof(DIMM_INFO_RECORD) == 120);

struct DIMM_INFO_PROTOCOL {
    static constexpr EFI_GUID GUID = "2B1A35EE-E799-40B4-A7BB-B3EA3535D1C7"_guid;

    EFI_STATUS(EFIAPI* GetDimmInfo)(uint8_t slot, DIMM_INFO_RECORD* record);
};
