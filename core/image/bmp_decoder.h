#pragma once

#include "core/image/decoded_image.h"

bool IsBmpFile(std::span<const uint8_t> file);

// A file that came without its size, as long as its header says; empty when it is no BMP.
std::span<const uint8_t> BmpFileAt(const uint8_t* start);

// Decodes an uncompressed bottom-up BMP of 1, 4, 8, 24 or 32 bits a pixel, into `buffer` when one is given. Anything
// else, a file without pixels or one that is cut short, is EFI_UNSUPPORTED.
EFI_STATUS DecodeBmpImage(std::span<const uint8_t> file, DecodedImage& image, std::span<Pixel> buffer = {});
