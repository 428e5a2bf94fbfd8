#include "tests/support/test_images.h"

#include <unistd.h>

#include "core/image/bmp_format.h"

namespace host {

int ColorDistance(Pixel first, Pixel second) {
    return std::max(
        {std::abs(first.Red - second.Red), std::abs(first.Green - second.Green), std::abs(first.Blue - second.Blue)});
}

Bytes TwoColorBmp(uint32_t width, uint32_t height) {
    DecodedImage image;
    image.Allocate(width, height);
    for (size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = ToPixel(i % width < width / 2 ? LEFT_COLOR : RIGHT_COLOR);
    return ToBytes(EncodeBmpImage(image));
}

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
