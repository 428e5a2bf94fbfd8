// Finding files and sections in an update image, which nothing has vouched for yet.
#pragma once

#include <optional>

#include "platform/bytes.h"
#include "platform/pool.h"

struct ImageFile {
    uint8_t type;
    ByteSpan body;
};

struct ImageSection {
    uint8_t type;
    // With and without the common header.
    ByteSpan whole;
    ByteSpan data;
};

// What is found may lie in data that had to be decompressed, so it holds only as long as the search does.
class CImageSearch {
public:
    // Searches the volumes of a flash image, and those that are nested in them.
    EFI_STATUS FindFfsFileInImage(ByteSpan image, const EFI_GUID& name, ImageFile& found);

    // Searches that file of the image `data`; without a file, `data` is itself a stream of sections.
    EFI_STATUS FindSectionInImage(ByteSpan data, const EFI_GUID* file, uint8_t type, ImageSection& found);

    // Searches what a compression section holds.
    EFI_STATUS ExtractCompressedSection(const ImageSection& section, uint8_t type, ImageSection& found);

private:
    // Real images nest three or four levels deep and unpack to a few tens of megabytes.
    static constexpr unsigned MAX_DEPTH = 16;
    static constexpr size_t MAX_DECODED_BYTES = size_t{128} << 20;

    bool FindInVolume(ByteSpan volume, const EFI_GUID& name, ImageFile& found);
    bool FindInNestedVolume(const ImageFile& file, const EFI_GUID& name, ImageFile& found);
    bool IsWanted(const ImageSection& section);
    EFI_STATUS FindInStream(ByteSpan stream, uint8_t type, ImageSection& found);
    EFI_STATUS FindInDecodedStream(PoolBytes stream, uint8_t type, ImageSection& found);
    EFI_STATUS ExtractGuidDefinedSection(const ImageSection& section, uint8_t type, ImageSection& found);
    void Spend(size_t decodedBytes);

    // While the sections of a file are searched for the volumes in it, the file that is looked for in them.
    struct VolumeQuery {
        const EFI_GUID* name;
        ImageFile* found;
    };
    std::optional<VolumeQuery> m_volumeQuery;

    PoolArray<PoolBytes> m_decodedStreams;
    size_t m_decodeAllowance = MAX_DECODED_BYTES;
    unsigned m_depth = 0;
};
