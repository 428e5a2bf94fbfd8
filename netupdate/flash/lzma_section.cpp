#include "netupdate/flash/lzma_section.h"

#include <lzma.h>

namespace {

struct [[gnu::packed]] LzmaHeader {
    uint8_t properties;
    uint32_t dictionarySize;
    uint32_t decodedSize;
    uint32_t decodedSizeHigh;
};
static_assert(sizeof(LzmaHeader) == 13);

lzma_ret Feed(lzma_stream& stream, ByteSpan input, lzma_action action) {
    stream.next_in = input.data();
    stream.avail_in = input.size();
    return lzma_code(&stream, action);
}

EFI_STATUS Decode(const LzmaHeader& header, ByteSpan data, MutableByteSpan output) {
    lzma_stream stream = LZMA_STREAM_INIT;
    stream.next_out = output.data();
    stream.avail_out = output.size();

    lzma_ret result = lzma_alone_decoder(&stream, UINT64_MAX);
    if (result == LZMA_OK)
        result = Feed(stream, AsBytes(header), LZMA_RUN);
    if (result == LZMA_OK)
        result = Feed(stream, data, LZMA_FINISH);
    lzma_end(&stream);

    if (result == LZMA_MEM_ERROR)
        return EFI_OUT_OF_RESOURCES;
    return result == LZMA_STREAM_END ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
}

} // namespace

EFI_STATUS DecodeLzmaSection(ByteSpan payload, size_t sizeLimit, PoolBytes& decoded) {
    if (payload.size() <= sizeof(LzmaHeader))
        return EFI_INVALID_PARAMETER;
    LzmaHeader header = *ReadAt<LzmaHeader>(payload);
    if (header.decodedSize > sizeLimit)
        return EFI_BAD_BUFFER_SIZE;
    if (!decoded.Resize(header.decodedSize))
        return EFI_OUT_OF_RESOURCES;

    // The decoder allocates whatever dictionary the header asks for, though none needs to be larger than the output.
    header.dictionarySize = std::min(+header.dictionarySize, +header.decodedSize);
    header.decodedSizeHigh = 0;
    return Decode(header, payload.subspan(sizeof(header)), decoded);
}
