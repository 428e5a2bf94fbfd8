#include "tests/support/firmware_images.h"

#include <lzma.h>

#include "platform/protocol.h"
#include "platform/uefi/decompression.h"
#include "platform/uefi/firmware_volume.h"
#include "tests/support/test_images.h"

namespace host {
namespace {

constexpr size_t SECTION_HEADER_SIZE = 4;
constexpr size_t EXTENDED_SECTION_HEADER_SIZE = 8;
constexpr uint32_t LARGEST_SHORT_SIZE = 0xFFFFFE;
constexpr size_t FILE_HEADER_SIZE = 24;
constexpr uint8_t FILE_STATE_VALID = 0xF8;
constexpr uint16_t VOLUME_HEADER_SIZE = 72;
constexpr uint16_t GUIDED_DATA_OFFSET = 24;
constexpr uint16_t GUIDED_PROCESSING_REQUIRED = 1;
constexpr uint8_t COMPRESSION_LZMA = 2;
constexpr uint8_t ERASED = 0xFF;
constexpr size_t LZMA_PROPERTIES_SIZE = 5;
constexpr size_t LZMA_HEADER_SIZE = 13;
constexpr uint64_t LARGEST_DECODED_SIZE = uint64_t{64} << 20;

void Append(Bytes& bytes, ByteSpan more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
}

void PadTo(Bytes& bytes, size_t alignment, uint8_t filler = 0) {
    bytes.resize(AlignUp(bytes.size(), alignment), filler);
}

Bytes Size24(size_t size) {
    return {uint8_t(size), uint8_t(size >> 8), uint8_t(size >> 16)};
}

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

// Runs a function of the image tool with the bytes as its first argument.
Bytes RunImageTool(const Bytes& input, const std::string& call) {
    const std::string script =
        "import sys; from tools.image.update_image import *; sys.stdout.buffer.write(" + call + ")";
    return Convert(input, "cd " + Quoted(SourcePath("").string()) + " && /usr/bin/python3 -B -c \"" + script + "\"");
}

EFI_STATUS EFIAPI NoStandardInfo(EFI_DECOMPRESS_PROTOCOL*, const void*, uint32_t, uint32_t*, uint32_t*) {
    return EFI_UNSUPPORTED;
}

EFI_STATUS EFIAPI NoStandardDecompress(EFI_DECOMPRESS_PROTOCOL*, const void*, uint32_t, void*, uint32_t, void*,
                                       uint32_t) {
    return EFI_UNSUPPORTED;
}

// Like the firmware's, it trusts the section's own size, which the caller has checked against its buffer.
EFI_STATUS EFIAPI ExtractLzma(EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL*, const void* section, void** output,
                              size_t* outputSize, uint32_t* authentication) {
    const auto* bytes = static_cast<const uint8_t*>(section);
    size_t size = LoadLittleEndian({bytes, 3});
    if (size == 0xFFFFFF)
        size = LoadLittleEndian({bytes + SECTION_HEADER_SIZE, 4});
    const uint16_t dataOffset = *ReadAt<uint16_t>({bytes, size}, 20);
    const ByteSpan payload = ByteSpan(bytes, size).subspan(std::min<size_t>(dataOffset, size));
    if (payload.size() < LZMA_HEADER_SIZE)
        return EFI_VOLUME_CORRUPTED;
    const uint64_t decodedSize = LoadLittleEndian(payload.subspan(LZMA_PROPERTIES_SIZE, sizeof(uint64_t)));
    if (decodedSize > LARGEST_DECODED_SIZE)
        return EFI_OUT_OF_RESOURCES;

    Bytes decoded(decodedSize);
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_alone_decoder(&stream, LARGEST_DECODED_SIZE) != LZMA_OK)
        return EFI_OUT_OF_RESOURCES;
    stream.next_in = payload.data();
    stream.avail_in = payload.size();
    stream.next_out = decoded.data();
    stream.avail_out = decoded.size();
    const lzma_ret result = lzma_code(&stream, LZMA_FINISH);
    lzma_end(&stream);
    if (result != LZMA_STREAM_END || EFI_ERROR(gBS->AllocatePool(EfiBootServicesData, decodedSize, output)))
        return EFI_VOLUME_CORRUPTED;
    CopyBytes({static_cast<uint8_t*>(*output), decodedSize}, decoded);
    *outputSize = decodedSize;
    *authentication = 0;
    return EFI_SUCCESS;
}

EFI_DECOMPRESS_PROTOCOL gDecompress{NoStandardInfo, NoStandardDecompress};
EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL gLzmaExtraction{ExtractLzma};

} // namespace

Bytes operator+(Bytes first, const Bytes& second) {
    Append(first, second);
    return first;
}

Bytes Section(uint8_t type, const Bytes& body) {
    Bytes section;
    if (body.size() + SECTION_HEADER_SIZE > LARGEST_SHORT_SIZE) {
        section = Size24(0xFFFFFF);
        section.push_back(type);
        Append(section, AsBytes(static_cast<uint32_t>(body.size() + EXTENDED_SECTION_HEADER_SIZE)));
    } else {
        section = Size24(body.size() + SECTION_HEADER_SIZE);
        section.push_back(type);
    }
    return section + body;
}

Bytes FfsFile(const EFI_GUID& name, uint8_t type, std::initializer_list<Bytes> sections) {
    Bytes body;
    for (const Bytes& section : sections) {
        PadTo(body, FIRMWARE_SECTION_ALIGNMENT);
        Append(body, section);
    }
    Bytes file(AsBytes(name).begin(), AsBytes(name).end());
    file.insert(file.end(), {0, 0, type, 0});
    Append(file, Size24(FILE_HEADER_SIZE + body.size()));
    file.push_back(FILE_STATE_VALID);
    return file + body;
}

Bytes Volume(std::initializer_list<Bytes> files, size_t erasedBytes) {
    Bytes volume(VOLUME_HEADER_SIZE);
    for (const Bytes& file : files) {
        PadTo(volume, FIRMWARE_FILE_ALIGNMENT, ERASED);
        Append(volume, file);
    }
    volume.resize(AlignUp(volume.size(), FIRMWARE_FILE_ALIGNMENT) + erasedBytes, ERASED);
    StoreLittleEndian(MutableByteSpan(volume).subspan(32, 8), volume.size());
    StoreLittleEndian(MutableByteSpan(volume).subspan(40, 4), EFI_FVH_SIGNATURE);
    StoreLittleEndian(MutableByteSpan(volume).subspan(48, 2), VOLUME_HEADER_SIZE);
    return volume;
}

Bytes LzmaCompressedSection(const Bytes& stream) {
    Bytes body;
    Append(body, AsBytes(static_cast<uint32_t>(stream.size())));
    body.push_back(COMPRESSION_LZMA);
    return Section(EFI_SECTION_COMPRESSION, body + RunImageTool(stream, "compress(sys.stdin.buffer.read())"));
}

Bytes LzmaGuidedSection(const Bytes& stream) {
    Bytes body(AsBytes(SECTION_ENCODING_LZMA_GUID).begin(), AsBytes(SECTION_ENCODING_LZMA_GUID).end());
    Append(body, AsBytes(GUIDED_DATA_OFFSET));
    Append(body, AsBytes(GUIDED_PROCESSING_REQUIRED));
    return Section(EFI_SECTION_GUID_DEFINED, body + RunImageTool(stream, "compress(sys.stdin.buffer.read())"));
}

Bytes UpdateImage(const Bytes& flashDriver, const std::string& model, const std::string& version) {
    return RunImageTool(flashDriver, "make_update_image(sys.stdin.buffer.read(), " + Quoted(model) + ", " +
                                         Quoted(version) + ", '06/14/2018')");
}

void InstallSectionDecoders() {
    InstallProtocolOnNewHandle(&gDecompress);
    InstallProtocolOnNewHandle(&gLzmaExtraction, SECTION_ENCODING_LZMA_GUID);
}

} // namespace host
