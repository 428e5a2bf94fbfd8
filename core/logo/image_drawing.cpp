#include "core/logo/image_drawing.h"

#include "core/image/bmp_decoder.h"
#include "core/image/image_scaling.h"
#include "core/image/jpeg_decoder.h"
#include "core/post/consoles.h"
#include "core/strings/hii_strings.h"

ScreenSize gLogoScreenSize;

namespace {

// Operating systems expect a boot logo to take at most 40 % of the screen and to have its centre at 38.2 % of the
// height.
constexpr int64_t LOGO_LIMIT_PERCENT = 40;
constexpr int64_t LOGO_CENTER_PER_MILLE = 382;

constexpr int64_t LogoLimit(int64_t screenSize) {
    return screenSize * LOGO_LIMIT_PERCENT / 100;
}

constexpr int64_t LogoRow(int64_t screenHeight, int64_t imageHeight) {
    return screenHeight * LOGO_CENTER_PER_MILLE / 1000 - imageHeight / 2;
}

struct Position {
    int64_t column;
    int64_t row;
};

Position Place(const DecodedImage& image, const ImagePlacement& placement, ScreenSize screen) {
    const int64_t x = std::clamp<int64_t>(placement.x, INT32_MIN, INT32_MAX);
    const int64_t y = std::clamp<int64_t>(placement.y, INT32_MIN, INT32_MAX);
    const int64_t spareWidth = int64_t{screen.width} - image.width;
    const int64_t spareHeight = int64_t{screen.height} - image.height;
    switch (placement.alignment) {
    case IMAGE_ALIGN_TOP:
        return {spareWidth / 2, y};
    case IMAGE_ALIGN_TOP_RIGHT:
        return {spareWidth - x, y};
    case IMAGE_ALIGN_RIGHT:
        return {spareWidth - x, spareHeight / 2};
    case IMAGE_ALIGN_BOTTOM_RIGHT:
        return {spareWidth - x, spareHeight - y};
    case IMAGE_ALIGN_BOTTOM:
        return {spareWidth / 2, spareHeight - y};
    case IMAGE_ALIGN_BOTTOM_LEFT:
        return {x, spareHeight - y};
    case IMAGE_ALIGN_LEFT:
        return {x, spareHeight / 2};
    case IMAGE_ALIGN_CENTER: {
        const bool logoSized = image.width <= LogoLimit(screen.width) && image.height <= LogoLimit(screen.height);
        return {spareWidth / 2, logoSized ? LogoRow(screen.height, image.height) : spareHeight / 2};
    }
    default:
        return {x, y};
    }
}

bool IsLargerThan(const DecodedImage& image, ScreenSize screen) {
    return image.width > screen.width || image.height > screen.height;
}

// Keeps the shape. Without memory for the copy the image stays as it is.
void ScaleToLogoSize(DecodedImage& image, ScreenSize screen) {
    int64_t width = LogoLimit(screen.width);
    int64_t height = LogoLimit(screen.height);
    if (height * image.width >= width * image.height) {
        height = LogoLimit(int64_t{screen.width} * image.height) / image.width;
    } else {
        width = LogoLimit(int64_t{screen.height} * image.width) / image.height;
    }
    DecodedImage scaled;
    if (!EFI_ERROR(scaled.Allocate(width, height))) {
        ScaleImageBilinear(image, scaled);
        image = std::move(scaled);
    }
}

// The font protocol can only measure a text by rendering it, onto an image of its own choosing.
EFI_STATUS MeasureFirstRow(const char16_t* text, const EFI_FONT_DISPLAY_INFO& style, EFI_HII_ROW_INFO& firstRow) {
    EFI_IMAGE_OUTPUT* output = nullptr;
    EFI_HII_ROW_INFO* rows = nullptr;
    size_t rowCount = 0;
    const EFI_STATUS status = gHiiFont->StringToImage(gHiiFont, EFI_HII_OUT_FLAG_WRAP, text, &style, &output, 0, 0,
                                                      &rows, &rowCount, nullptr);
    if (EFI_ERROR(status)) {
        return status;
    }
    firstRow = rowCount > 0 ? rows[0] : EFI_HII_ROW_INFO{};
    FreePoolAndNull(&rows);
    if (output != nullptr) {
        FreePoolAndNull(&output->Image.Bitmap);
        FreePoolAndNull(&output);
    }
    return status;
}

} // namespace

ScreenRect DrawAlignedImage(const DecodedImage& image, const ImagePlacement& placement) {
    const ScreenSize screen = GetScreenResolution();
    const auto [column, row] = Place(image, placement, screen);
    const int64_t left = std::max<int64_t>(column, 0);
    const int64_t top = std::max<int64_t>(row, 0);
    const int64_t right = std::min<int64_t>(column + image.width, screen.width);
    const int64_t bottom = std::min<int64_t>(row + image.height, screen.height);
    if (image.pixels.empty() || left >= right || top >= bottom) {
        return {};
    }
    const ScreenRect area{size_t(left), size_t(top), size_t(right - left), size_t(bottom - top)};
    gGraphicsOutput->Blt(gGraphicsOutput, image.pixels.data(), EfiBltBufferToVideo, left - column, top - row, area.x,
                         area.y, area.width, area.height, image.width * sizeof(Pixel));
    return area;
}

EFI_STATUS DrawImageData(ByteSpan file, ImagePlacement placement, ImageFit fit, ScreenRect& drawn) {
    drawn = {};
    LocateGraphicsOutput();
    if (gGraphicsOutput == nullptr) {
        return EFI_UNSUPPORTED;
    }
    DecodedImage image;
    const EFI_STATUS status = IsBmpFile(file) ? DecodeBmpImage(file, image) : DecodeJpegImage(file, image);
    if (EFI_ERROR(status) || image.pixels.empty()) {
        return status;
    }

    if (fit == ImageFit::ChangeModeWhenLarger && IsLargerThan(image, GetScreenResolution())) {
        SetNearestGraphicsMode(image.width, image.height);
    }
    const ScreenSize screen = GetScreenResolution();
    gLogoScreenSize = screen;
    if (fit == ImageFit::ScaleToLogoSize) {
        ScaleToLogoSize(image, screen);
        if (placement.alignment == IMAGE_ALIGN_TOP) {
            placement.y = LogoRow(screen.height, image.height);
        }
    } else if (IsLargerThan(image, screen)) {
        return EFI_SUCCESS;
    }
    drawn = DrawAlignedImage(image, placement);
    return EFI_SUCCESS;
}

EFI_STATUS RenderStringToImage(const char16_t* text, Pixel foreground, Pixel background, DecodedImage& image) {
    EFI_FONT_DISPLAY_INFO style{};
    style.ForegroundColor = foreground;
    style.BackgroundColor = background;
    EFI_HII_ROW_INFO row{};
    EFI_STATUS status = MeasureFirstRow(text, style, row);
    if (!EFI_ERROR(status)) {
        status = image.Allocate(row.LineWidth, row.LineHeight);
    }
    if (EFI_ERROR(status) || image.pixels.empty()) {
        return status;
    }
    EFI_IMAGE_OUTPUT target{static_cast<uint16_t>(image.width), static_cast<uint16_t>(image.height), {}};
    target.Image.Bitmap = image.pixels.data();
    EFI_IMAGE_OUTPUT* output = &target;
    return gHiiFont->StringToImage(gHiiFont, EFI_HII_OUT_FLAG_WRAP, text, &style, &output, 0, 0, nullptr, nullptr,
                                   nullptr);
}
