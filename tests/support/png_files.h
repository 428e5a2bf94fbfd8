// PNG files for the picture decoder's tests and benchmarks: plain ones from libpng's own writer, and costly ones put
// together a chunk at a time.
#pragma once

#include "tests/host/paths.h"

#include "SkColor.h"

namespace host {

// 8-bit RGB in which no two neighbours share a colour.
SkPMColor PatternAt(int x, int y);
Bytes WritePatternPng(int width, int height, bool interlaced);

// A chunk with its length field and checksum.
Bytes PngChunk(const std::string& type, const Bytes& data);

// A compressed text chunk, "zTXt" or "iTXt", of so many zeros.
Bytes CompressedTextChunk(const std::string& type, size_t size);

// `WritePatternPng(width, height, false)` with `chunks` after its header.
Bytes PatternPngWith(int width, int height, const Bytes& chunks);

// 4 x 4, with 1,000 zTXt chunks in front of its data that each inflate to 8 MiB of zeros.
Bytes PngWithThousandTexts();

// 16 x 16, whose one deflate stream goes on for 1 GiB of zeros past its rows, in IDAT chunks of 64 KiB; the last of
// them has a wrong checksum.
Bytes PngWithDataPastItsRows();

} // namespace host
