#pragma once

#include "core/image/decoded_image.h"

// Fills `destination`, which has its size and its pixels already, with `source` stretched or shrunk to fit.
void ScaleImageBilinear(const DecodedImage& source, DecodedImage& destination);
