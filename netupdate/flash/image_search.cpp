#include "netupdate/flash/image_search.h"

#include "netupdate/flash/lzma_section.h"
#include "platform/protocol.h"
#include "platform/uefi/decompression.h"
#include "platform/uefi/firmware_volume.h"

namespace {

constexpr size_t VOLUME_SCAN_STEP = 4096;
constexpr size_t EXTENDED_HEADER_SIZE_OFFSET = 16;
constexpr uint8_t FILE_ATTRIBUTE_LARGE = 0x01;
constexpr uint8_t FILE_STATE_ERASED = 0xFF;
constexpr uint32_t SECTION_SIZE_EXTENDED = 0xFFFFFF;

// The image names the protocol that is called, so only those that are known to be decoders are accepted.
constexpr EFI_GUID KNOWN_ENCODINGS[] = {SECTION_ENCODING_CRC32_GUID, SECTION_ENCODING_LZMA_GUID,
                                        SECTION_ENCODING_LZMA_X86_GUID, SECTION_ENCODING_BROTLI_GUID};

struct [[gnu::packed]] GuidDefinedHeader {
    EFI_GUID encoding;
    uint16_t dataOffset;
    uint16_t attributes;
};

struct [[gnu::packed]] CompressionHeader {
    uint32_t uncompressedLength;
    uint8_t compressionType;
};

class NestingLevel {
public:
    explicit NestingLevel(unsigned& depth) : m_depth(++depth) {}
    ~NestingLevel() { --m_depth; }

private:
    unsigned& m_depth;
};

ByteSpan Behind(ByteSpan bytes, size_t offset) {
    return bytes.subspan(std::min(offset, bytes.size()));
}

// The volume at the start of `bytes`; empty unless a whole one is there.
ByteSpan VolumeAt(ByteSpan bytes) {
    const std::optional header = ReadAt<EFI_FIRMWARE_VOLUME_HEADER>(bytes);
    if (!header || header->Signature != EFI_FVH_SIGNATURE || header->FvLength < sizeof(*header) ||
        header->FvLength > bytes.size())
        return {};
    return bytes.first(header->FvLength);
}

size_t FirstFileOffset(ByteSpan volume) {
    const auto header = *ReadAt<EFI_FIRMWARE_VOLUME_HEADER>(volume);
    size_t headerEnd = header.HeaderLength;
    if (header.ExtHeaderOffset != 0) {
        const std::optional size = ReadAt<uint32_t>(volume, header.ExtHeaderOffset + EXTENDED_HEADER_SIZE_OFFSET);
        headerEnd = size ? header.ExtHeaderOffset + size_t{*size} : volume.size();
    }
    return AlignUp(headerEnd, FIRMWARE_FILE_ALIGNMENT);
}

struct FileEntry {
    EFI_GUID name;
    size_t size;
    ImageFile file;
};

// Nothing in erased space, and for a file whose size cannot be true.
std::optional<FileEntry> FileAt(ByteSpan bytes) {
    ByteReader reader(bytes);
    const auto header = reader.Read<EFI_FFS_FILE_HEADER>();
    const uint64_t size = (header.Attributes & FILE_ATTRIBUTE_LARGE) != 0 ? reader.U64() : header.Size;
    if (!reader.Ok() || header.State == FILE_STATE_ERASED || size < reader.Position() || size > bytes.size())
        return std::nullopt;
    return FileEntry{header.Name, size, {header.Type, bytes.first(size).subspan(reader.Position())}};
}

std::optional<ImageSection> SectionAt(ByteSpan bytes) {
    ByteReader reader(bytes);
    const auto header = reader.Read<EFI_COMMON_SECTION_HEADER>();
    const size_t size = header.Size == SECTION_SIZE_EXTENDED ? reader.U32() : header.Size;
    const bool erased = ReadAt<uint32_t>(bytes) == UINT32_MAX;
    if (!reader.Ok() || erased || size < reader.Position() || size > bytes.size())
        return std::nullopt;
    const ByteSpan whole = bytes.first(size);
    return ImageSection{static_cast<uint8_t>(header.Type), whole, whole.subspan(reader.Position())};
}

EFI_STATUS DecodeStandardSection(EFI_DECOMPRESS_PROTOCOL& decoder, ByteSpan payload, size_t sizeLimit,
                                 PoolBytes& decoded) {
    const auto payloadSize = static_cast<uint32_t>(payload.size());
    uint32_t size = 0;
    uint32_t scratchSize = 0;
    if (const EFI_STATUS status = decoder.GetInfo(&decoder, payload.data(), payloadSize, &size, &scratchSize);
        EFI_ERROR(status))
        return status;
    if (size > sizeLimit)
        return EFI_BAD_BUFFER_SIZE;

    PoolBytes scratch;
    if (!decoded.Resize(size) || !scratch.Resize(scratchSize))
        return EFI_OUT_OF_RESOURCES;
    return decoder.Decompress(&decoder, payload.data(), payloadSize, decoded.data(), size, scratch.data(), scratchSize);
}

} // namespace

EFI_STATUS CImageSearch::FindFfsFileInImage(ByteSpan image, const EFI_GUID& name, ImageFile& found) {
    while (!image.empty()) {
        const ByteSpan volume = VolumeAt(image);
        if (!volume.empty() && FindInVolume(volume, name, found))
            return EFI_SUCCESS;
        image = Behind(image, volume.empty() ? VOLUME_SCAN_STEP : volume.size());
    }
    return EFI_NOT_FOUND;
}

bool CImageSearch::FindInVolume(ByteSpan volume, const EFI_GUID& name, ImageFile& found) {
    ByteSpan rest = Behind(volume, FirstFileOffset(volume));
    while (const std::optional entry = FileAt(rest)) {
        if (entry->name == name) {
            found = entry->file;
            return true;
        }
        if (entry->file.type == EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE && FindInNestedVolume(entry->file, name, found))
            return true;
        rest = Behind(rest, AlignUp(entry->size, FIRMWARE_FILE_ALIGNMENT));
    }
    return false;
}

// A file may hold more than one volume, and the wanted file may be in any of them.
bool CImageSearch::FindInNestedVolume(const ImageFile& file, const EFI_GUID& name, ImageFile& found) {
    const NestingLevel level(m_depth);
    const size_t streamsBefore = m_decodedStreams.size();
    const std::optional outer = std::exchange(m_volumeQuery, VolumeQuery{&name, &found});
    ImageSection section{};
    const bool hit = FindInStream(file.body, EFI_SECTION_FIRMWARE_VOLUME_IMAGE, section) == EFI_SUCCESS;
    m_volumeQuery = outer;
    if (!hit)
        m_decodedStreams.Truncate(streamsBefore);
    return hit;
}

bool CImageSearch::IsWanted(const ImageSection& section) {
    if (!m_volumeQuery)
        return true;
    const VolumeQuery query = *std::exchange(m_volumeQuery, std::nullopt);
    const bool hit = FindFfsFileInImage(section.data, *query.name, *query.found) == EFI_SUCCESS;
    m_volumeQuery = query;
    return hit;
}

EFI_STATUS CImageSearch::FindSectionInImage(ByteSpan data, const EFI_GUID* file, uint8_t type, ImageSection& found) {
    if (file == nullptr)
        return FindInStream(data, type, found);

    ImageFile holder{};
    if (EFI_ERROR(FindFfsFileInImage(data, *file, holder)) || holder.type == EFI_FV_FILETYPE_RAW ||
        holder.type == EFI_FV_FILETYPE_FFS_PAD)
        return EFI_NOT_FOUND;
    return FindInStream(holder.body, type, found);
}

EFI_STATUS CImageSearch::FindInStream(ByteSpan stream, uint8_t type, ImageSection& found) {
    const NestingLevel level(m_depth);
    if (m_depth > MAX_DEPTH)
        return EFI_NOT_FOUND;

    EFI_STATUS failure = EFI_NOT_FOUND;
    while (const std::optional section = SectionAt(stream)) {
        EFI_STATUS status = EFI_NOT_FOUND;
        if (section->type == type && IsWanted(*section)) {
            found = *section;
            status = EFI_SUCCESS;
        } else if (section->type == EFI_SECTION_GUID_DEFINED) {
            status = ExtractGuidDefinedSection(*section, type, found);
        } else if (section->type == EFI_SECTION_COMPRESSION) {
            status = ExtractCompressedSection(*section, type, found);
        }
        if (!EFI_ERROR(status))
            return EFI_SUCCESS;
        if (status != EFI_NOT_FOUND)
            failure = status;
        stream = Behind(stream, AlignUp(section->whole.size(), FIRMWARE_SECTION_ALIGNMENT));
    }
    return failure;
}

EFI_STATUS CImageSearch::FindInDecodedStream(PoolBytes stream, uint8_t type, ImageSection& found) {
    const EFI_STATUS status = FindInStream(stream, type, found);
    if (EFI_ERROR(status))
        return status;
    return m_decodedStreams.Append(std::move(stream)) ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS CImageSearch::ExtractGuidDefinedSection(const ImageSection& section, uint8_t type, ImageSection& found) {
    const std::optional header = ReadAt<GuidDefinedHeader>(section.data);
    if (!header || std::ranges::count(KNOWN_ENCODINGS, header->encoding) == 0 ||
        header->dataOffset >= section.whole.size())
        return EFI_NOT_FOUND;
    auto* decoder = LocateProtocol<EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL>(header->encoding);
    if (decoder == nullptr)
        return EFI_NOT_FOUND;
    if (m_decodeAllowance == 0)
        return EFI_BAD_BUFFER_SIZE;

    void* output = nullptr;
    size_t size = 0;
    uint32_t authentication = 0;
    const EFI_STATUS status = decoder->ExtractSection(decoder, section.whole.data(), &output, &size, &authentication);
    if (EFI_ERROR(status))
        return status;
    Spend(size);
    return FindInDecodedStream(PoolBytes::Adopt(static_cast<uint8_t*>(output), size), type, found);
}

EFI_STATUS CImageSearch::ExtractCompressedSection(const ImageSection& section, uint8_t type, ImageSection& found) {
    auto* decoder = LocateProtocol<EFI_DECOMPRESS_PROTOCOL>();
    if (decoder == nullptr)
        return EFI_NOT_FOUND;
    const std::optional header = ReadAt<CompressionHeader>(section.data);
    if (!header)
        return EFI_INVALID_PARAMETER;

    const ByteSpan payload = section.data.subspan(sizeof(*header));
    if (header->compressionType == EFI_NOT_COMPRESSED)
        return FindInStream(payload, type, found);

    PoolBytes stream;
    const EFI_STATUS status = header->compressionType == EFI_STANDARD_COMPRESSION
                                  ? DecodeStandardSection(*decoder, payload, m_decodeAllowance, stream)
                                  : DecodeLzmaSection(payload, m_decodeAllowance, stream);
    Spend(stream.size());
    return EFI_ERROR(status) ? status : FindInDecodedStream(std::move(stream), type, found);
}

void CImageSearch::Spend(size_t decodedBytes) {
    m_decodeAllowance -= std::min(decodedBytes, m_decodeAllowance);
}
