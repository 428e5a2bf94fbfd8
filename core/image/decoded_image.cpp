#include "core/image/decoded_image.h"

EFI_STATUS DecodedImage::Allocate(uint32_t newWidth, uint32_t newHeight, std::span<Pixel> buffer) {
    *this = {};
    const uint64_t count = uint64_t{newWidth} * newHeight;
    if (count >= PIXEL_LIMIT) {
        return EFI_UNSUPPORTED;
    }
    width = newWidth;
    height = newHeight;
    if (count == 0) {
        return EFI_SUCCESS;
    }
    if (buffer.empty()) {
        storage = MakePoolBuffer<Pixel>(count);
        if (!storage) {
            return EFI_OUT_OF_RESOURCES;
        }
        pixels = {storage.get(), count};
    } else if (buffer.size() < count) {
        return EFI_BUFFER_TOO_SMALL;
    } else {
        pixels = buffer.first(count);
        std::fill(pixels.begin(), pixels.end(), Pixel{});
    }
    return EFI_SUCCESS;
}
