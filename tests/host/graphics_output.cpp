/*
 * Emulates one display whose frame buffer is a vector in the test's own memory. ConnectGraphics
 * takes the modes and selects the first, SetMode sizes and clears the frame, and Blt draws into it
 * and records the area it wrote. Tests then read pixels, save the frame as a picture or take the
 * recorded areas. The state is global, so connecting again replaces the modes and the frame for
 * every user. Writes made directly through FrameBufferBase change the same pixels but are not
 * recorded.
 */
#include <gtest/gtest.h>
#include <png.h>

#include "tests/host/console.h"
#include "tests/host/firmware.h"
#include "tests/host/internal.h"

namespace host {
namespace {

using Output = EFI_GRAPHICS_OUTPUT_PROTOCOL;
using Pixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;
using ModeInformation = EFI_GRAPHICS_OUTPUT_MODE_INFORMATION;

std::vector<ScreenSize> gModes;
// Describes the current mode. gMode.Info points here, so a mode change overwrites it in place.
ModeInformation gInformation;
EFI_GRAPHICS_OUTPUT_PROTOCOL_MODE gMode{.Info = &gInformation, .SizeOfInfo = sizeof(gInformation)};
std::vector<Pixel> gFrame;
std::vector<BltArea> gWrittenAreas;
// A run that never looks at the areas, such as a long soak, would otherwise keep one for every Blt.
constexpr size_t WRITTEN_AREAS_KEPT = 4096;
// Since the record was last cleared or taken: it no longer holds every area written since then.
bool gWrittenAreasDropped = false;

// A scan line is exactly as long as the visible width, so the pixel at x, y has index y * width +
// x.
ModeInformation Describe(ScreenSize size) {
    return {.HorizontalResolution = size.width,
            .VerticalResolution = size.height,
            .PixelFormat = PixelBlueGreenRedReserved8BitPerColor,
            .PixelsPerScanLine = size.width};
}

// Each call returns a new pool copy, which the caller frees.
EFI_STATUS EFIAPI QueryMode(Output*, uint32_t mode, size_t* size, ModeInformation** information) {
    if (mode >= gModes.size())
        return EFI_INVALID_PARAMETER;
    *size = sizeof(ModeInformation);
    *information = static_cast<ModeInformation*>(CopyToPool(AsBytes(Describe(gModes[mode]))));
    return *information != nullptr ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS EFIAPI SetMode(Output*, uint32_t mode) {
    if (mode >= gModes.size())
        return EFI_UNSUPPORTED;
    gInformation = Describe(gModes[mode]);
    // The width is widened first, so the product is computed as size_t. An 800 by 600 mode gives
    // 480000 pixels, or 1920000 bytes.
    gFrame.resize(size_t{gModes[mode].width} * gModes[mode].height);
    gMode.Mode = mode;
    gMode.FrameBufferSize = gFrame.size() * sizeof(Pixel);
    // Resizing may move the pixels, so the base address is published anew. It also keeps old
    // pixels, hence the clearing of the whole frame.
    gMode.FrameBufferBase = reinterpret_cast<uintptr_t>(std::memset(gFrame.data(), 0, gMode.FrameBufferSize));
    return EFI_SUCCESS;
}

// Rows of pixels, starting at some pixel of the frame or of a caller's buffer.
struct Rows {
    Pixel* operator[](size_t row) const { return first + row * stride; }

    Pixel* first;
    // Counted in pixels, not bytes; it may be larger than the width that is copied.
    size_t stride;
};

// Empty when any part of the area lies outside the frame. In a frame 800 wide, x 10 and y 2 start
// at pixel 2 * 800 + 10 = 1610.
std::optional<Rows> FrameRows(const BltArea& area) {
    const ScreenSize size = FrameSize();
    if (!FitsWithin(area.x, area.width, size.width) || !FitsWithin(area.y, area.height, size.height))
        return std::nullopt;
    return Rows{gFrame.data() + area.y * size.width + area.x, size.width};
}

// Reduces the four operations to one loop over rows: two flags say whether the source and the
// destination lie in the frame or in the caller's buffer.
EFI_STATUS EFIAPI Blt(Output*, Pixel* buffer, EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, size_t sourceX,
                      size_t sourceY, size_t destinationX, size_t destinationY, size_t width, size_t height,
                      size_t delta) {
    // `delta` is the length of a buffer row in bytes, so 3200 means 800 pixels. Zero means the
    // rows are packed at `width`.
    const size_t stride = delta != 0 ? delta / sizeof(Pixel) : width;
    const auto rowsAt = [&](bool inFrame, size_t x, size_t y) {
        return inFrame ? FrameRows({x, y, width, height}) : Rows{buffer + y * stride + x, stride};
    };
    const bool writesFrame = operation != EfiBltVideoToBltBuffer;
    const bool readsFrame = operation == EfiBltVideoToBltBuffer || operation == EfiBltVideoToVideo;
    // A fill takes its one pixel from `*buffer`; its source rows are worked out here but not read.
    const std::optional<Rows> source = rowsAt(readsFrame, sourceX, sourceY);
    const std::optional<Rows> destination = rowsAt(writesFrame, destinationX, destinationY);
    // Checked before the first write, so a refused Blt changes neither the frame nor the record.
    if (width == 0 || height == 0 || !source || !destination)
        return EFI_INVALID_PARAMETER;

    for (size_t i = 0; i < height; ++i) {
        // Moving an area down within the frame may overlap it, so rows are copied from the bottom
        // up: from y 0 to y 1 with height 3 the order is 2, 1, 0. memmove takes care of overlap
        // within a row.
        const size_t row = destinationY > sourceY ? height - 1 - i : i;
        if (operation == EfiBltVideoFill)
            std::fill_n((*destination)[row], width, *buffer);
        else
            std::memmove((*destination)[row], (*source)[row], width * sizeof(Pixel));
    }
    if (writesFrame) {
        if (gWrittenAreas.size() >= WRITTEN_AREAS_KEPT) {
            // Dropping the older half at once, 2048 of 4096, spares shifting the vector on every
            // later Blt. The flag lets TakeWrittenAreas report the loss.
            gWrittenAreas.erase(gWrittenAreas.begin(), gWrittenAreas.begin() + WRITTEN_AREAS_KEPT / 2);
            gWrittenAreasDropped = true;
        }
        gWrittenAreas.push_back({destinationX, destinationY, width, height});
    }
    return EFI_SUCCESS;
}

Output gOutput{QueryMode, SetMode, Blt, &gMode};

} // namespace

// `modes` needs at least one entry, since the first becomes the current mode.
EFI_HANDLE ConnectGraphics(std::vector<ScreenSize> modes) {
    gModes = std::move(modes);
    gMode.MaxMode = static_cast<uint32_t>(gModes.size());
    // The mode is set before the protocol is installed, so whoever is told of the install finds a
    // usable frame.
    SetMode(&gOutput, 0);
    EFI_HANDLE handle = AddPciDevice(1, 0);
    InstallProtocol(&handle, &gOutput);
    return handle;
}

ScreenSize FrameSize() {
    return {gInformation.HorizontalResolution, gInformation.VerticalResolution};
}

uint32_t PixelAt(uint32_t x, uint32_t y) {
    const std::optional<Rows> rows = FrameRows({x, y, 1, 1});
    if (!rows)
        Fatal("PixelAt outside the frame");
    // Gives 0xRRGGBB: red 0x12, green 0x34 and blue 0x56 make 0x123456.
    return rows->first->Red << 16 | rows->first->Green << 8 | rows->first->Blue;
}

const std::vector<Pixel>& FramePixels() {
    return gFrame;
}

void SaveFrameAsPng(const std::filesystem::path& path) {
    Bytes rgb;
    // Frame pixels are blue first with a reserved byte, while the picture takes packed red, green
    // and blue.
    for (const Pixel& pixel : gFrame)
        rgb.insert(rgb.end(), {pixel.Red, pixel.Green, pixel.Blue});
    png_image image{.version = PNG_IMAGE_VERSION,
                    .width = FrameSize().width,
                    .height = FrameSize().height,
                    .format = PNG_FORMAT_RGB};
    // Making the path absolute gives even a bare file name a parent folder.
    std::filesystem::create_directories(std::filesystem::absolute(path).parent_path());
    // The row stride of 0 tells libpng that the rows follow each other without gaps.
    if (png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) == 0)
        Fatal("cannot write " + path.string());
}

void ClearWrittenAreas() {
    // Its memory too, which a test that counts the heap sees.
    gWrittenAreas = std::vector<BltArea>();
    gWrittenAreasDropped = false;
}

std::vector<BltArea> TakeWrittenAreas() {
    // Marks the test as failed but goes on, so the latest areas are still returned and the record
    // starts afresh.
    if (gWrittenAreasDropped)
        ADD_FAILURE() << "the display kept only the latest " << gWrittenAreas.size()
                      << " written areas: clear them just before the step that is watched";
    gWrittenAreasDropped = false;
    return std::exchange(gWrittenAreas, {});
}

// Leaves the record as it is. Dropped areas do not matter here, as the newest one is always kept.
BltArea LastWrittenArea() {
    if (gWrittenAreas.empty()) {
        ADD_FAILURE() << "nothing was written to the display";
        return {};
    }
    return gWrittenAreas.back();
}

} // namespace host
