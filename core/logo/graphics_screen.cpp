#include "core/logo/graphics_screen.h"

#include "core/logo/boot_logo.h"
#include "core/post/consoles.h"
#include "core/post/post_state.h"
#include "core/security/passwords.h"
#include "platform/protocol.h"

namespace {

constexpr ScreenSize FALLBACK_SIZE{1024, 768};
constexpr uint32_t EDID_MODE_LIMIT = 255;

std::optional<ScreenSize> QueryModeSize(EFI_GRAPHICS_OUTPUT_PROTOCOL& graphics, uint32_t mode) {
    size_t infoSize = 0;
    EFI_GRAPHICS_OUTPUT_MODE_INFORMATION* info = nullptr;
    if (EFI_ERROR(graphics.QueryMode(&graphics, mode, &infoSize, &info))) {
        return std::nullopt;
    }
    const PoolPtr<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION> owner(info);
    if (info == nullptr || infoSize == 0) {
        return std::nullopt;
    }
    return ScreenSize{info->HorizontalResolution, info->VerticalResolution};
}

uint64_t Distance(uint32_t first, uint32_t second) {
    return first > second ? first - second : second - first;
}

// The first detailed timing, when the monitor says that it is its native format.
std::optional<ScreenSize> NativeSizeOf(const EFI_EDID_ACTIVE_PROTOCOL* edid) {
    constexpr size_t BLOCK_SIZE = 128;
    constexpr size_t FEATURES = 24;
    constexpr uint8_t PREFERRED_IS_NATIVE = 0x02;
    constexpr size_t WIDTH = 56;
    constexpr size_t HEIGHT = 59;
    if (edid == nullptr || edid->Edid == nullptr || edid->SizeOfEdid < BLOCK_SIZE ||
        (edid->Edid[FEATURES] & PREFERRED_IS_NATIVE) == 0) {
        return std::nullopt;
    }
    // The upper four bits of each size are the upper half of the byte after next.
    const auto sizeAt = [edid](size_t offset) { return (edid->Edid[offset + 2] & 0xF0U) << 4 | edid->Edid[offset]; };
    const ScreenSize size{sizeAt(WIDTH), sizeAt(HEIGHT)};
    return size.width != 0 && size.height != 0 ? std::optional(size) : std::nullopt;
}

// The last mode of the native size, else the last of its shape, else the last of the fallback size.
std::optional<uint32_t> ChooseMode(EFI_GRAPHICS_OUTPUT_PROTOCOL& graphics, std::optional<ScreenSize> native) {
    std::optional<uint32_t> exact;
    std::optional<uint32_t> sameShape;
    std::optional<uint32_t> fallback;
    for (uint32_t mode = 0; mode < std::min(graphics.Mode->MaxMode, EDID_MODE_LIMIT); ++mode) {
        const std::optional<ScreenSize> size = QueryModeSize(graphics, mode);
        if (!size) {
            continue;
        }
        if (size == native) {
            exact = mode;
        }
        if (native && uint64_t{size->width} * native->height == uint64_t{size->height} * native->width) {
            sameShape = mode;
        }
        if (size == FALLBACK_SIZE) {
            fallback = mode;
        }
    }
    return exact ? exact : sameShape ? sameShape : fallback;
}

} // namespace

ScreenSize GetScreenResolution() {
    if (gGraphicsOutput == nullptr || gGraphicsOutput->Mode == nullptr || gGraphicsOutput->Mode->Info == nullptr) {
        return {};
    }
    return {gGraphicsOutput->Mode->Info->HorizontalResolution, gGraphicsOutput->Mode->Info->VerticalResolution};
}

EFI_STATUS SetNearestGraphicsMode(uint32_t width, uint32_t height) {
    if (gGraphicsOutput == nullptr) {
        return EFI_UNSUPPORTED;
    }
    uint32_t nearest = 0;
    uint64_t nearestDistance = UINT64_MAX;
    for (uint32_t mode = 0; mode < gGraphicsOutput->Mode->MaxMode; ++mode) {
        if (const std::optional<ScreenSize> size = QueryModeSize(*gGraphicsOutput, mode)) {
            const uint64_t distance = Distance(size->width, width) + Distance(size->height, height);
            if (distance <= nearestDistance) {
                nearest = mode;
                nearestDistance = distance;
            }
        }
    }
    return gGraphicsOutput->SetMode(gGraphicsOutput, nearest);
}

void RestoreGraphicsMode(ScreenSize size) {
    if (size.width != 0 && size.height != 0 && size != GetScreenResolution()) {
        SetNearestGraphicsMode(size.width, size.height);
    }
}

void SelectGopModeByEdid() {
    const EFI_HANDLE device = FindGraphicsDevice();
    if (device == nullptr) {
        return;
    }
    const auto* edid = HandleProtocol<EFI_EDID_ACTIVE_PROTOCOL>(device);
    if (edid != nullptr && ReadQuietBootMode() != QUIET_BOOT_SCALED_LOGO) {
        return;
    }
    auto& graphics = *HandleProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>(device);
    if (const std::optional<uint32_t> mode = ChooseMode(graphics, NativeSizeOf(edid))) {
        graphics.SetMode(&graphics, *mode);
        WipeBootLogo();
    }
}

DecodedImage ReadScreenArea(const ScreenRect& area) {
    DecodedImage image;
    if (gGraphicsOutput == nullptr || EFI_ERROR(image.Allocate(area.width, area.height)) || image.pixels.empty() ||
        EFI_ERROR(gGraphicsOutput->Blt(gGraphicsOutput, image.pixels.data(), EfiBltVideoToBltBuffer, area.x, area.y, 0,
                                       0, area.width, area.height, 0))) {
        return {};
    }
    return image;
}

DecodedImage ReadWholeScreen() {
    const ScreenSize size = GetScreenResolution();
    return ReadScreenArea({0, 0, size.width, size.height});
}

void WriteScreenImage(const DecodedImage& image) {
    if (gGraphicsOutput != nullptr && !image.pixels.empty()) {
        gGraphicsOutput->Blt(gGraphicsOutput, image.pixels.data(), EfiBltBufferToVideo, 0, 0, 0, 0, image.width,
                             image.height, 0);
    }
}

DecodedImage CaptureScreen() {
    LocateGraphicsOutput();
    return gQuietBootActive ? ReadWholeScreen() : DecodedImage{};
}

void RestoreCapturedScreen(DecodedImage capture) {
    if (!capture.pixels.empty()) {
        SetConsoleScreenMode(CONSOLE_SCREEN_GRAPHICS);
        RestoreGraphicsMode({capture.width, capture.height});
        WriteScreenImage(capture);
    }
    if (gST->ConOut != nullptr && (!gQuietBootActive || gGraphicsOutput == nullptr)) {
        WipeBootLogo();
        DrawPostTextScreen();
    }
}
