#include "core/logo/boot_logo.h"

#include "core/hooks/hooks.h"
#include "core/logo/bgrt.h"
#include "core/logo/firmware_sections.h"
#include "core/logo/image_drawing.h"
#include "core/post/consoles.h"
#include "core/post/post_services.h"
#include "core/post/post_state.h"
#include "core/security/passwords.h"
#include "core/strings/hii_strings.h"
#include "core/text/post_message_window.h"
#include "core/text/text_colors.h"
#include "core/text/text_screen.h"
#include "platform/protocol.h"
#include "platform/protocols/setup_variable.h"
#include "platform/uefi/hii.h"
#include "platform/variables.h"
#include "resources/strings/post.h"

namespace {

constexpr ScreenSize ULTRA_HD{3840, 2160};

constexpr int64_t SETUP_HINT_MARGIN = 60;
constexpr Pixel SETUP_HINT_COLOR{0x98, 0x98, 0x98, 0};
constexpr char16_t HINT_FALLBACK_LANGUAGE[] = u"en-US";

// Draws the boot logo and its badges, and keeps the area that they cover together.
class LogoPainter {
public:
    void DrawBoardLogo() {
        PoolBytes file;
        if (EFI_ERROR(ReadFvRawSection(DEFAULT_LOGO_FILE_GUID, file))) {
            return;
        }
        if (ReadQuietBootMode() == QUIET_BOOT_SCALED_LOGO) {
            m_fit = ImageFit::ScaleToLogoSize;
            SelectGopModeByEdid();
        }
        Draw(file, {IsScaled() ? IMAGE_ALIGN_TOP : IMAGE_ALIGN_CENTER});
    }

    // The numbers are counted here: a driver that forgot to advance one would hand out its first image for ever.
    void DrawBadges(EFI_OEM_BADGING_PROTOCOL& badging) {
        for (uint32_t number = 0;; ++number) {
            uint32_t instance = number;
            uint8_t* image = nullptr;
            size_t size = 0;
            ImagePlacement place;
            if (EFI_ERROR(badging.GetImage(&badging, &instance, &image, &size, &place.alignment, &place.x, &place.y))) {
                return;
            }
            Draw(PoolBytes::Adopt(image, size), place);
        }
    }

    // Only the scaled logo has the size and place that an operating system expects.
    void PublishToOperatingSystem() const {
        if (IsScaled() && !m_failed && m_bounds.width != 0) {
            InstallBgrt(m_bounds);
        }
    }

    bool HasFailed() const { return m_failed; }

private:
    bool IsScaled() const { return m_fit == ImageFit::ScaleToLogoSize; }

    void Draw(ByteSpan file, const ImagePlacement& placement) {
        ScreenRect drawn;
        m_failed |= EFI_ERROR(DrawImageData(file, placement, m_fit, drawn));
        GrowBounds(drawn);
        // A later change of mode would wipe what has been drawn.
        if (m_fit == ImageFit::ChangeModeWhenLarger) {
            m_fit = ImageFit::SkipWhenLarger;
        }
    }

    void GrowBounds(const ScreenRect& area) {
        if (m_bounds.width == 0) {
            m_bounds = area;
        } else if (area.width != 0) {
            const size_t left = std::min(m_bounds.x, area.x);
            const size_t top = std::min(m_bounds.y, area.y);
            const size_t right = std::max(m_bounds.x + m_bounds.width, area.x + area.width);
            const size_t bottom = std::max(m_bounds.y + m_bounds.height, area.y + area.height);
            m_bounds = {left, top, right - left, bottom - top};
        }
    }

    ImageFit m_fit = ImageFit::ChangeModeWhenLarger;
    ScreenRect m_bounds;
    bool m_failed = false;
};

bool IsUltraHd() {
    const ScreenSize screen = GetScreenResolution();
    return screen.width >= ULTRA_HD.width || screen.height >= ULTRA_HD.height;
}

uint8_t SetupHintSetting() {
    const auto setup = ReadVariableAs<SETUP_VARIABLE>(SETUP_VARIABLE_NAME, SETUP_VARIABLE_GUID);
    return setup ? setup->ShowSetupHint : 0;
}

ScreenRect DrawImageFile(const EFI_GUID& name, const ImagePlacement& placement, ImageFit fit) {
    PoolBytes file;
    ScreenRect drawn;
    if (!EFI_ERROR(ReadFvRawSection(name, file))) {
        DrawImageData(file, placement, fit, drawn);
    }
    return drawn;
}

// The firmware's own font, which draws the hint, may lack the glyphs of the setup's language: the stock one has Latin
// letters only. A hint that it cannot draw is shown in English instead.
void DrawSetupHint() {
    const auto draw = [](const PoolString& text) {
        return DrawStringImage(text.get(), 0, SETUP_HINT_MARGIN, IMAGE_ALIGN_BOTTOM, SETUP_HINT_COLOR, Pixel{});
    };
    if (EFI_ERROR(draw(GetEngineString(STRING_SETUP_HINT)))) {
        draw(GetHiiStringWithFallback(ENGINE_PACKAGE, STRING_SETUP_HINT, HINT_FALLBACK_LANGUAGE));
    }
}

// Draws it at the corner of the text area, which the console centres on the screen. Returns the rows that it takes.
size_t DrawTextScreenLogo() {
    const ScreenSize screen = GetScreenResolution();
    const auto margin = [](int64_t pixels, int64_t used) { return std::max<int64_t>(pixels - used, 0) / 2; };
    const ImagePlacement corner{IMAGE_ALIGN_TOP_LEFT, margin(screen.width, gScreenColumns * EFI_GLYPH_WIDTH),
                                margin(screen.height, gScreenRows * EFI_GLYPH_HEIGHT)};
    const ScreenRect drawn = DrawImageFile(TEXT_SCREEN_LOGO_FILE_GUID, corner, ImageFit::SkipWhenLarger);
    if (drawn.height != 0) {
        InvalidateBgrt();
    }
    return AlignUp(drawn.height, EFI_GLYPH_HEIGHT) / EFI_GLYPH_HEIGHT;
}

} // namespace

void ShowBootLogo() {
    LogoPainter painter;
    painter.DrawBoardLogo();
    for (const EFI_HANDLE handle : LocateHandles<EFI_OEM_BADGING_PROTOCOL>()) {
        painter.DrawBadges(*HandleProtocol<EFI_OEM_BADGING_PROTOCOL>(handle));
    }
    painter.PublishToOperatingSystem();

    if (!painter.HasFailed() && !IsUltraHd() && SetupHintSetting() == 1) {
        DrawSetupHint();
    }
    gLogoScreenSize = GetScreenResolution();
}

void ShowBootLogoUhd() {
    if (IsUltraHd() && SetupHintSetting() != 0) {
        DrawImageFile(SETUP_HINT_IMAGE_FILE_GUID, {IMAGE_ALIGN_BOTTOM}, ImageFit::ChangeModeWhenLarger);
    }
}

void DrawPostTextScreen() {
    if (gST->ConOut == nullptr) {
        return;
    }
    const bool postIsOver = gPostState > POST_STATE_SETUP_RUNNING;
    if (!postIsOver) {
        gPostState = POST_STATE_TEXT_SCREEN;
    }
    SetConsoleScreenMode(CONSOLE_SCREEN_TEXT);
    const std::optional<TextModeSize> mode = QueryTextModeOrFallBack();
    if (mode && mode->columns > gScreenColumns && mode->rows > gScreenRows) {
        SetScreenTextMode();
    }
    ClearConsole(TEXT_LIGHT_GRAY);
    if (postIsOver) {
        InvalidateBgrt();
        return;
    }
    SetPostMessageWindowTop(gGraphicsOutput != nullptr ? DrawTextScreenLogo() : 0);
    RunHook(HOOK_POST_TEXT_SCREEN_DRAWN);
}

void WipeBootLogo() {
    ClearGraphicsScreen();
    InvalidateBgrt();
}
