#pragma once

#include "core/image/decoded_image.h"
#include "core/image/jpeg_markers.h"

// Whether the sampling of a parsed file is one that the decoder reads, and its scan is long enough for all of its
// blocks at the fewest bits that each can take. A few bytes can claim a huge picture: this is what refuses them before
// any pixels are allocated.
bool CanDecodeJpeg(const JpegFile& jpeg);

// Decodes the scan of a parsed file into rows of `stride` pixels; what falls outside `output` is dropped. False for an
// unsupported sampling or a scan that ends early. Damaged codes only spoil the picture.
bool DecodeJpegScan(const JpegFile& jpeg, std::span<Pixel> output, size_t stride);

// Decodes a baseline 4:4:4 or 4:2:0 JPEG, into `buffer` when one is given. Anything else is EFI_UNSUPPORTED.
EFI_STATUS DecodeJpegImage(std::span<const uint8_t> file, DecodedImage& image, std::span<Pixel> buffer = {});
