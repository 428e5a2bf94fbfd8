#pragma once

#include "platform/uefi/types.h"

#include <cstddef>

// The TPM driver's findings, which the trusted-computing page shows.
struct TPM_STATE_PROTOCOL {
    static constexpr EFI_GUID GUID = "BB6CBEFF-E072-40D2-A6EB-BAB75BDE87E7"_guid;

    uint8_t Flags[24];
    uint32_t SupportedBanks;
};
static_assert(offsetof(TPM_STATE_PROTOCOL, SupportedBanks) == 24);

// "PCRBitmap", a u32 with one bit for each active PCR bank.
inline constexpr EFI_GUID PCR_BITMAP_VARIABLE_GUID = "70FFF0FF-A543-45B9-8BE3-1BDB90412080"_guid;

inline constexpr EFI_GUID DIGEST_SHA256_GUID = "51AA59DE-FDF2-4EA3-BC63-875FB7842EE9"_guid;
inline constexpr size_t SHA256_DIGEST_SIZE = 32;

struct DIGEST_PROTOCOL {
    static constexpr EFI_GUID GUID = "5F87BA17-957D-433D-9E15-C0E7C8798899"_guid;

    void* Reserved[2];
    // One digest over all the buffers.
    EFI_STATUS(EFIAPI* Hash)
    (DIGEST_PROTOCOL* self, const EFI_GUID* algorithm, size_t count, const uint8_t* const* buffers, const size_t* sizes,
     uint8_t* digest);
};
