/*
 * Reads rectangles of the display back through the graphics output protocol and answers questions
 * about them: the colour of a point, how often a colour occurs, where something is drawn, and
 * whether an area looks like a stored PNG. Each look at the display goes through ReadDisplay,
 * which copies the pixels anew, so two looks may see different frames. A comparison counts the
 * differing pixels first, and only when there are some does it write a picture, either as the new
 * reference or as a screenshot.
 */
#include "tests/support/screen_picture.h"

#include "gui/image/image_decoder.h"
#include "platform/protocol.h"
#include "platform/uefi/graphics.h"
#include "tests/host/console.h"

#include "SkBitmap.h"

#include <png.h>

#include <cstdlib>

namespace host {
namespace {

// The largest difference in one channel that still counts as equal: 12 passes, 13 does not.
constexpr int REFERENCE_TOLERANCE = 12;

// Gives the pixels row by row without gaps, so the point (x, y) of the area is at index y * width
// + x.
std::vector<Color> ReadDisplay(const Rect& area) {
    if (!DisplayRect().Contains(area)) {
        Fatal("the area to look at is empty or not on the display");
    }
    std::vector<Color> pixels(static_cast<size_t>(area.Width()) * area.Height());
    auto* graphics = LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
    graphics->Blt(graphics, reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(pixels.data()), EfiBltVideoToBltBuffer,
                  area.left, area.top, 0, 0, area.Width(), area.Height(), 0);
    // Blt has no alpha, its fourth byte is reserved. Setting it to 255 lets callers compare with
    // opaque colours such as 0xFF000000.
    for (Color& pixel : pixels) {
        pixel |= 0xFF000000;
    }
    return pixels;
}

// The largest of the four channel differences, alpha included: 0xFF102030 and 0xFF10203C are 12
// apart. The bytes are promoted to int, so the subtraction cannot wrap.
int ColorDistance(Color first, Color second) {
    const auto channel = [=](int shift) {
        return std::abs(static_cast<uint8_t>(first >> shift) - static_cast<uint8_t>(second >> shift));
    };
    return std::max({channel(0), channel(8), channel(16), channel(24)});
}

void WritePng(const std::filesystem::path& path, const Rect& area) {
    png_image image{.version = PNG_IMAGE_VERSION,
                    .width = static_cast<uint32_t>(area.Width()),
                    .height = static_cast<uint32_t>(area.Height()),
                    .format = PNG_FORMAT_BGRA};
    std::filesystem::create_directories(path.parent_path());
    // The vector that ReadDisplay returns lives until the whole call has ended, so its data stays
    // valid while the file is written. A row stride of 0 means packed rows.
    if (png_image_write_to_file(&image, path.c_str(), 0, ReadDisplay(area).data(), 0, nullptr) == 0) {
        Fatal("cannot write " + path.string());
    }
}

std::filesystem::path ScreenshotPath(const std::string& name) {
    return BuildPath("screenshots/" + name + ".png");
}

// A missing reference, or one of another size, differs everywhere.
size_t CountDifferences(const std::filesystem::path& referencePath, const Rect& area) {
    const std::vector<Color> shown = ReadDisplay(area);
    const auto reference = exists(referencePath) ? DecodePicture(ReadHostFile(referencePath)) : nullptr;
    if (!reference || reference->width() != area.Width() || reference->height() != area.Height()) {
        return shown.size();
    }
    // The index below runs on from row to row, which needs a bitmap without padding between its
    // rows.
    const Color* expected = reference->getAddr32(0, 0);
    return std::count_if(shown.begin(), shown.end(), [&](const Color& pixel) {
        // The position comes from the address of the element, so the lambda has to take the pixel
        // by reference.
        const Color wanted = expected[&pixel - shown.data()];
        return pixel != wanted && ColorDistance(pixel, wanted) > REFERENCE_TOLERANCE;
    });
}

} // namespace

Rect DisplayRect() {
    return Rect::FromSize(0, 0, FrameSize().width, FrameSize().height);
}

Color ColorAt(int32_t x, int32_t y) {
    return ReadDisplay(Rect::FromSize(x, y, 1, 1)).front();
}

// Counts exact matches only, so the colour has to have alpha 255.
size_t CountPixels(const Rect& area, Color color) {
    const std::vector<Color> pixels = ReadDisplay(area);
    return std::count(pixels.begin(), pixels.end(), color);
}

Rect FindInk(const Rect& area, Color background) {
    Rect ink;
    int32_t index = 0;
    for (const Color pixel : ReadDisplay(area)) {
        if (pixel != background) {
            // Turns the index back into a point: in an area 5 wide at (10, 20), index 7 is column
            // 2 of row 1, thus (12, 21).
            ink = ink.Union(Rect::FromSize(area.left + index % area.Width(), area.top + index / area.Width(), 1, 1));
        }
        ++index;
    }
    return ink;
}

testing::AssertionResult IsNearColor(Color actual, Color expected, int tolerance) {
    if (ColorDistance(actual, expected) <= tolerance) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << (testing::Message() << std::hex << actual << " is not near " << expected);
}

void SaveScreenshot(const std::string& name, const Rect& area) {
    WritePng(ScreenshotPath(name), area);
}

testing::AssertionResult MatchesReference(const std::string& name, const Rect& area) {
    const std::filesystem::path path = SourcePath("tests/references/" + name + ".png");
    const size_t differences = CountDifferences(path, area);
    if (differences == 0) {
        return testing::AssertionSuccess();
    }
    // The variable only has to exist, its value is not looked at. A reference within the tolerance
    // has returned above and keeps its file.
    if (std::getenv("RENEW_REFERENCES")) {
        WritePng(path, area);
        return testing::AssertionSuccess();
    }
    SaveScreenshot(name, area);
    return testing::AssertionFailure() << differences << " pixels of " << ScreenshotPath(name) << " differ from "
                                       << path << ". If that is right, run `make references`.";
}

} // namespace host
