#include "core/post/post_services.h"

#include <algorithm>

#include "core/boot/boot_options.h"
#include "core/dialogs/post_boxes.h"
#include "core/dialogs/post_menu.h"
#include "core/logo/bgrt.h"
#include "core/logo/boot_logo.h"
#include "core/logo/image_drawing.h"
#include "core/logo/progress_bar.h"
#include "core/post/consoles.h"
#include "core/post/languages.h"
#include "core/post/post_flow.h"
#include "core/post/post_state.h"
#include "core/strings/hii_strings.h"
#include "core/text/post_message_window.h"
#include "core/text/text_screen.h"
#include "platform/protocol.h"

POST_SCREEN_OVERRIDE_PROTOCOL* gPostScreenOverride = nullptr;

namespace {

// Shows a box through the override when there is one, else with the engine's text-mode routine.
template <typename Member, typename TextBox, typename... Arguments>
EFI_STATUS ShowBox(Member POST_SCREEN_OVERRIDE_PROTOCOL::*member, TextBox textBox, Arguments... arguments) {
    if (gST->ConOut == nullptr) {
        return EFI_NOT_READY;
    }
    const POST_SCREEN_OVERRIDE_PROTOCOL* override = FindPostScreenOverride();
    return override != nullptr ? (override->*member)(arguments...) : textBox(arguments...);
}

EFI_STATUS PrintPostMessage(const char16_t* text, PostMessageMode mode) {
    if (!gPostScreenActive) {
        return EFI_UNSUPPORTED;
    }
    if (gST->ConOut == nullptr) {
        return EFI_NOT_READY;
    }
    return text != nullptr ? WritePostMessage(text, mode) : EFI_INVALID_PARAMETER;
}

EFI_STATUS EFIAPI PrintPostText(const char16_t* text, uint64_t mode) {
    return mode == POST_TEXT_MODE_INLINE ? PrintPostMessage(text, PostMessageMode::Text) : EFI_UNSUPPORTED;
}

// The text screen's logo is not made of cells, so only a copy of the pixels brings it back after a box.
EFI_STATUS TextMessageBoxOverLogo(const char16_t* title, const char16_t* text, uint8_t type, uint8_t* result) {
    const DecodedImage screen = gPostState == POST_STATE_TEXT_SCREEN ? ReadWholeScreen() : DecodedImage{};
    const EFI_STATUS status = TextMessageBox(title, text, type, result);
    WriteScreenImage(screen);
    return status;
}

EFI_STATUS EFIAPI ShowPostMessageBox(const char16_t* title, const char16_t* text, uint8_t type, uint8_t* result) {
    return ShowBox(&POST_SCREEN_OVERRIDE_PROTOCOL::ShowMessageBox, TextMessageBoxOverLogo, title, text, type, result);
}

EFI_STATUS EFIAPI ShowPostTextScreen() {
    if (!gPostScreenActive || !gQuietBootActive) {
        return EFI_UNSUPPORTED;
    }
    LocateGraphicsOutput();
    if (gGraphicsOutput == nullptr) {
        return EFI_UNSUPPORTED;
    }
    gQuietBootActive = false;
    WipeBootLogo();
    MarkWholeScreenDirty();
    FlushScreen();
    DrawPostTextScreen();
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetPostCursor(size_t column, size_t row) {
    if (column >= gScreenColumns || row >= gScreenRows) {
        return EFI_UNSUPPORTED;
    }
    gPostMessageWindow.cursorColumn = column;
    gPostMessageWindow.cursorRow = row;
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetPostCursor(size_t* column, size_t* row) {
    if (column == nullptr || row == nullptr) {
        return EFI_INVALID_PARAMETER;
    }
    *column = std::min(gPostMessageWindow.cursorColumn, gScreenColumns - 1);
    *row = std::min(gPostMessageWindow.cursorRow, gScreenRows - 1);
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI StartPostProgressBar(size_t x, size_t y, size_t width, size_t height, size_t steps) {
    if (const auto* override = FindPostScreenOverride()) {
        return override->StartProgressBar(x, y, width, height, steps);
    }
    if (steps == 0) {
        return EFI_INVALID_PARAMETER;
    }
    const size_t stepWidth = width / steps;
    gProgressBar = {.area = {x, y, stepWidth * steps, height}, .stepWidth = stepWidth, .started = true};
    return EFI_SUCCESS;
}

POST_STATE EFIAPI QueryPostState(uint64_t first, uint64_t second, uint64_t third, uint64_t fourth) {
    if (gOverrideOwnsPostState && gPostScreenOverride != nullptr) {
        return gPostScreenOverride->QueryPostState(first, second, third, fourth);
    }
    return gPostState;
}

EFI_STATUS EFIAPI ShowPostInfoBox(const char16_t* title, const char16_t* text, size_t seconds, EFI_EVENT* timer) {
    return ShowBox(&POST_SCREEN_OVERRIDE_PROTOCOL::ShowInfoBox, TextInfoBox, title, text, seconds, timer);
}

EFI_STATUS EFIAPI SetPostAttribute(uint8_t attribute) {
    gPostTextAttribute = attribute;
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetPostAttribute(uint8_t* attribute) {
    if (attribute == nullptr) {
        return EFI_INVALID_PARAMETER;
    }
    *attribute = gPostTextAttribute;
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ShowPostMenu(EFI_HII_HANDLE strings, EFI_STRING_ID titleId, EFI_STRING_ID legendId,
                               POST_MENU_ITEM* items, uint16_t count, uint16_t* selection) {
    if (gPostState < POST_STATE_POST_FLOW) {
        return EFI_NOT_READY;
    }
    return ShowBox(&POST_SCREEN_OVERRIDE_PROTOCOL::ShowMenu, TextListMenu, strings, titleId, legendId, items, count,
                   selection);
}

EFI_STATUS EFIAPI ShowPostProgressBox(uint8_t command, const char16_t* title, const char16_t* text,
                                      const char16_t* footer, size_t percent, void** box, POST_KEY_ENTRY* key) {
    return ShowBox(&POST_SCREEN_OVERRIDE_PROTOCOL::ShowProgressBox, TextProgressBox, command, title, text, footer,
                   percent, box, key);
}

EFI_STATUS EFIAPI ShowPostInputBox(EFI_HII_HANDLE strings, EFI_STRING_ID titleId, POST_INPUT_ITEM* items,
                                   uint16_t count, POST_INPUT_VALIDATOR validator) {
    return ShowBox(&POST_SCREEN_OVERRIDE_PROTOCOL::ShowInputBox, TextInputBox, strings, titleId, items, count,
                   validator);
}

EFI_STATUS EFIAPI InvalidateBootLogoTable() {
    InvalidateBgrt();
    return EFI_SUCCESS;
}

} // namespace

POST_SCREEN_SERVICES_PROTOCOL gPostScreenServices{
    .RunPostFlow = RunPostFlow,
    .PrintPostLine = PrintPostLine,
    .PrintPostText = PrintPostText,
    .DrawStringImage = DrawStringImage,
    .ShowPostMessageBox = ShowPostMessageBox,
    .ShowPostTextScreen = ShowPostTextScreen,
    .SetPostCursor = SetPostCursor,
    .GetPostCursor = GetPostCursor,
    .StartPostProgressBar = StartPostProgressBar,
    .StepPostProgressBar = StepPostProgressBar,
    .QueryPostState = QueryPostState,
    .ShowPostInfoBox = ShowPostInfoBox,
    .SetPostAttribute = SetPostAttribute,
    .ShowPostMenu = ShowPostMenu,
    .ShowPostMessageBoxEx = ShowPostMessageBoxEx,
    .ShowPostProgressBox = ShowPostProgressBox,
    .GetPostAttribute = GetPostAttribute,
    .ShowPostInputBox = ShowPostInputBox,
};

BGRT_INVALIDATE_PROTOCOL gBgrtInvalidate{.InvalidateBootLogoTable = InvalidateBootLogoTable};

EFI_STATUS LocatePostScreenOverride() {
    if (gPostScreenOverride == nullptr) {
        gPostScreenOverride = LocateProtocol<POST_SCREEN_OVERRIDE_PROTOCOL>();
    }
    if (gPostScreenOverride == nullptr) {
        return EFI_NOT_FOUND;
    }
    const auto share = [](POST_ENGINE_VALUE index, void* first, void* second = nullptr) {
        return gPostScreenOverride->SetEngineValue(index, true, first, second);
    };
    share(POST_ENGINE_VALUE_HII_HANDLE, &gEngineHiiHandle);
    share(POST_ENGINE_VALUE_LANGUAGES, &gLanguageTable, &gLanguageCount);
    share(POST_ENGINE_VALUE_GRAPHICS_OUTPUT, &gGraphicsOutput);
    if (!gOverrideOwnsPostState) {
        share(POST_ENGINE_VALUE_POST_STATE, &gPostState);
    }
    share(POST_ENGINE_VALUE_QUIET_BOOT, &gQuietBootActive);
    share(POST_ENGINE_VALUE_FLAGS, &gEngineFlags);
    share(POST_ENGINE_VALUE_BOOT_DISABLED_MARKER, &gBootDisabledMarker);
    share(POST_ENGINE_VALUE_DRIVER_DISABLED_MARKER, &gDriverDisabledMarker);
    share(POST_ENGINE_VALUE_BGRT, &gBgrtTable);
    const EFI_STATUS status = share(POST_ENGINE_VALUE_BGRT_KEY, &gBgrtKey);
    gPostScreenOverride->SetImage(gImageHandle, gST);
    return status;
}

const POST_SCREEN_OVERRIDE_PROTOCOL* FindPostScreenOverride() {
    LocatePostScreenOverride();
    return gPostScreenOverride;
}

EFI_STATUS EFIAPI PrintPostLine(const char16_t* text) {
    return PrintPostMessage(text, PostMessageMode::Line);
}

EFI_STATUS EFIAPI DrawStringImage(const char16_t* text, int64_t x, int64_t y, uint32_t alignment,
                                  EFI_GRAPHICS_OUTPUT_BLT_PIXEL foreground, EFI_GRAPHICS_OUTPUT_BLT_PIXEL background) {
    if (gST->ConOut == nullptr) {
        return EFI_NOT_READY;
    }
    LocateGraphicsOutput();
    if (EFI_ERROR(LocateHiiProtocols()) || GetScreenResolution().width == 0 || !gQuietBootActive) {
        return EFI_UNSUPPORTED;
    }
    if (text == nullptr || text[0] == 0) {
        return EFI_SUCCESS;
    }
    DecodedImage image;
    const EFI_STATUS status = RenderStringToImage(text, foreground, background, image);
    if (!EFI_ERROR(status)) {
        DrawAlignedImage(image, {static_cast<IMAGE_ALIGNMENT>(alignment), x, y});
    }
    return status;
}

EFI_STATUS EFIAPI StepPostProgressBar() {
    if (const auto* override = FindPostScreenOverride()) {
        return override->StepProgressBar();
    }
    if (!gProgressBar.started) {
        return EFI_UNSUPPORTED;
    }
    StepProgressBar();
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ShowPostMessageBoxEx(const char16_t* title, const char16_t* text, const char16_t* footer,
                                       uint32_t category, uint8_t type, const EFI_STRING_ID* buttonIds,
                                       uint16_t buttonCount, const POST_KEY_ENTRY* keys, uint16_t keyCount,
                                       uint8_t* result, POST_KEY_ENTRY* key) {
    return ShowBox(&POST_SCREEN_OVERRIDE_PROTOCOL::ShowMessageBoxEx, TextMessageBoxEx, title, text, footer, category,
                   type, buttonIds, buttonCount, keys, keyCount, result, key);
}
