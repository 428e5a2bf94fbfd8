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

// Which profiles the memory modules hold.
enum MEMORY_PROFILE_STATE : uint8_t {
    MEMORY_PROFILES_NONE = 0,
    MEMORY_PROFILES_FIRST = 1,
    MEMORY_PROFILES_SECOND = 2,
    MEMORY_PROFILES_BOTH = 3,
};

inline constexpr uint8_t MEMORY_PROFILE_DISABLED = 255;

// A choice counts among the profiles that the modules hold. Any choice beyond them stands for none.
struct MEMORY_PROFILE_PROTOCOL {
    static constexpr EFI_GUID GUID = "20E28787-DF32-4BDA-B7E7-CBBDA3371EF8"_guid;

    MEMORY_PROFILE_STATE(EFIAPI* GetState)();
    uint8_t(EFIAPI* GetChoice)();
    // Describes the chosen profile, or reads "Disabled". The text stays the provider's.
    const char16_t*(EFIAPI* GetName)();
    // Changes the working values of the running setup.
    void(EFIAPI* SetChoice)(uint8_t choice);
};
