#pragma once

#include "core/image/decoded_image.h"

// The 8-point inverse DCT of data[0], data[stride] ... in place, halved, so that a pass over the rows and one over the
// columns make the two-dimensional transform.
void InverseDct8(int16_t* data, size_t stride);

// The chroma samples are centred on 0.
Pixel YCbCrToRgb(int16_t y, int16_t cb, int16_t cr);
