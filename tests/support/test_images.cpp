/*
 * Makes, reads and compares pictures for tests of image code. Pictures are handled as
 * DecodedImage, and files as bytes in memory. Convert is the way to outside programs: it passes a
 * file through a shell command, and ReadPpmImage can read the result if that is a binary PPM.
 */
#include "tests/support/test_images.h"

#include <unistd.h>

#include <cmath>
#include <sstream>

#include "core/image/bmp_format.h"

namespace host {

// The largest difference of the three colours; the reserved byte does not count.
int ColorDistance(Pixel first, Pixel second) {
    return std::max(
        {std::abs(first.Red - second.Red), std::abs(first.Green - second.Green), std::abs(first.Blue - second.Blue)});
}

Bytes TwoColorBmp(uint32_t width, uint32_t height) {
    DecodedImage image;
    image.Allocate(width, height);
    // The remainder is the column. An odd width gives the right half the extra one: of 5 columns,
    // 2 are left and 3 right.
    for (size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = ToPixel(i % width < width / 2 ? LEFT_COLOR : RIGHT_COLOR);
    return ToBytes(EncodeBmpImage(image));
}

DecodedImage ReadPpmImage(const Bytes& file) {
    constexpr unsigned SAMPLE_MAXIMUM = 255;
    std::istringstream header(std::string(file.begin(), file.end()));
    std::string magic;
    uint32_t width = 0;
    uint32_t height = 0;
    unsigned maximum = 0;
    header >> magic >> width >> height >> maximum;
    // One whitespace character separates the header from the samples.
    const size_t start = static_cast<size_t>(header.tellg()) + 1;
    // A header that cannot be read is refused before the size is looked at. Widening the width
    // first keeps the product from overflowing 32 bits; a picture of 2 by 2 needs exactly 12 bytes
    // of samples.
    if (!header || magic != "P6" || maximum != SAMPLE_MAXIMUM || file.size() - start != size_t{width} * height * 3)
        Fatal("not a PPM file of 8-bit samples");

    DecodedImage image;
    image.Allocate(width, height);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        const uint8_t* sample = &file[start + i * 3];
        // PPM stores red, green, blue, so the first and the third sample change places.
        image.pixels[i] = {.Blue = sample[2], .Green = sample[1], .Red = sample[0], .Reserved = 0};
    }
    return image;
}

double PeakSignalToNoise(const DecodedImage& first, const DecodedImage& second) {
    if (first.width != second.width || first.height != second.height)
        Fatal("the images differ in size");
    double squares = 0;
    for (size_t i = 0; i < first.pixels.size(); ++i) {
        const Pixel a = first.pixels[i];
        const Pixel b = second.pixels[i];
        for (const int difference : {a.Red - b.Red, a.Green - b.Green, a.Blue - b.Blue})
            squares += difference * difference;
    }
    const double meanSquare = squares / (3.0 * first.pixels.size());
    // In decibels, higher for more similar pictures. If every sample is off by 1, the mean square
    // is 1 and the result about 48.1; equal pictures give infinity.
    return 10 * std::log10(255.0 * 255.0 / meanSquare);
}

// The command has to read standard input and write standard output. The process id in the names
// keeps tests that run in parallel apart. If the command fails, the test ends before the files are
// removed.
Bytes Convert(const Bytes& file, const std::string& command) {
    const std::string stem = BuildPath("converted/" + std::to_string(getpid()));
    WriteHostFile(stem + ".in", file);
    if (std::system((command + " <'" + stem + ".in' >'" + stem + ".out'").c_str()) != 0)
        Fatal(command + " failed");
    Bytes result = ReadHostFile(stem + ".out");
    for (const char* extension : {".in", ".out"})
        std::filesystem::remove(stem + extension);
    return result;
}

} // namespace host
