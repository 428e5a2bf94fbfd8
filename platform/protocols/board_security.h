#pragma once

#include "platform/uefi/types.h"

#include <cstddef>

// Positions in TPM_STATE_PROTOCOL::Flags.
enum TPM_FLAG : size_t {
    TPM_FLAG_DEVICE_SUPPORT = 3,
    TPM_FLAG_ENABLE = 4,
    TPM_FLAG_AUTHENTICATE = 8,
    TPM_FLAG_OPERATION = 9,
    TPM_FLAG_ENABLED_STATUS = 10,
    TPM_FLAG_ACTIVE_STATUS = 11,
    TPM_FLAG_OWNED_STATUS = 12,
    TPM_FLAG_HIERARCHY_STATUS = 13,
    TPM_FLAG_ERROR = 14,
    TPM_FLAG_VERSION_2 = 19,
    TPM_FLAG_INTERFACE_TYPE = 23,
};

// The TPM driver's findings, which the trusted-computing page shows.
struct TPM_STATE_PROTOCOL {
    static constexpr EFI_GUID GUID = "BB6CBEFF-E072-40D2-A6EB-BAB75BDE87E7"_guid;

    uint8_t Flags[24];
    uint32_t SupportedBanks;
};
static_assert(offsetof(TPM_STATE_PROTOCOL, SupportedBanks) == 24);

// A u32 with one bit for each active PCR bank.
inline constexpr char16_t PCR_BITMAP_VARIABLE_NAME[] = u"PCRBitmap";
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
