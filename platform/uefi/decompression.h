// The firmware's decoders for the encapsulated sections of a firmware file.
#pragma once

#include "platform/uefi/types.h"

// The compression types of a compression section. Any other value stands for LZMA.
inline constexpr uint8_t EFI_NOT_COMPRESSED = 0;
inline constexpr uint8_t EFI_STANDARD_COMPRESSION = 1;

struct EFI_DECOMPRESS_PROTOCOL {
    static constexpr EFI_GUID GUID = "D8117CFE-94A6-11D4-9A3A-0090273FC14D"_guid;
    using Self = EFI_DECOMPRESS_PROTOCOL;

    EFI_STATUS(EFIAPI* GetInfo)
    (Self*, const void* source, uint32_t sourceSize, uint32_t* destinationSize, uint32_t* scratchSize);
    EFI_STATUS(EFIAPI* Decompress)
    (Self*, const void* source, uint32_t sourceSize, void* destination, uint32_t destinationSize, void* scratch,
     uint32_t scratchSize);
};

// The encodings of GUID-defined sections.
inline constexpr EFI_GUID SECTION_ENCODING_CRC32_GUID = "FC1BCDB0-7D31-49AA-936A-A4600D9DD083"_guid;
inline constexpr EFI_GUID SECTION_ENCODING_LZMA_GUID = "EE4E5898-3914-4259-9D6E-DC7BD79403CF"_guid;
inline constexpr EFI_GUID SECTION_ENCODING_LZMA_X86_GUID = "D42AE6BD-1352-4BFB-909A-CA72A6EAE889"_guid;
inline constexpr EFI_GUID SECTION_ENCODING_BROTLI_GUID = "3D532050-5CDA-4FD0-879E-0F7F630D5AFB"_guid;

// Installed under the GUID of the encoding that it undoes. The caller frees the output.
struct EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL {
    EFI_STATUS(EFIAPI* ExtractSection)
    (EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL*, const void* section, void** output, size_t* outputSize,
     uint32_t* authenticationStatus);
};
