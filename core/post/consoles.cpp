#include "core/post/consoles.h"

#include <array>

#include "core/hooks/hooks.h"
#include "core/logo/boot_logo.h"
#include "core/logo/progress_bar.h"
#include "core/post/languages.h"
#include "core/post/post_keys.h"
#include "core/post/post_services.h"
#include "core/post/post_state.h"
#include "core/security/passwords.h"
#include "core/text/post_message_window.h"
#include "core/text/text_screen.h"
#include "platform/protocol.h"
#include "platform/protocols/pointer_device.h"
#include "platform/uefi/console.h"
#include "platform/uefi/device_path.h"

EFI_GRAPHICS_OUTPUT_PROTOCOL* gGraphicsOutput = nullptr;
CONSOLE_CONTROL_PROTOCOL* gConsoleControl = nullptr;

namespace {

enum CONSOLE_BIT : uint32_t {
    CONSOLE_GRAPHICS = 0x01,
    CONSOLE_CONTROL = 0x02,
    CONSOLE_TEXT_IN = 0x04,
    CONSOLE_TEXT_OUT = 0x08,
    CONSOLE_POINTER = 0x10,
};

constexpr uint32_t CONSOLES_OF_POST_SCREEN = CONSOLE_GRAPHICS | CONSOLE_CONTROL | CONSOLE_TEXT_OUT;

struct ConsoleArrival {
    CONSOLE_BIT bit;
    EFI_GUID protocol;
    EFI_EVENT event = nullptr;
    void* registration = nullptr;
};

std::array<ConsoleArrival, 5> gArrivals{{
    {CONSOLE_GRAPHICS, EFI_GRAPHICS_OUTPUT_PROTOCOL::GUID},
    {CONSOLE_CONTROL, CONSOLE_CONTROL_PROTOCOL::GUID},
    {CONSOLE_TEXT_IN, EFI_SIMPLE_TEXT_INPUT_PROTOCOL::GUID},
    {CONSOLE_TEXT_OUT, EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL::GUID},
    {CONSOLE_POINTER, POINTER_DEVICE_PROTOCOL::GUID},
}};

uint32_t gConsolePresentMask = 0;

// Becomes gConsoleControl when the POST screen is set up.
CONSOLE_CONTROL_PROTOCOL* gArrivedConsoleControl = nullptr;

bool HasDevicePath(EFI_HANDLE handle) {
    return HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(handle) != nullptr;
}

// The console splitter offers graphics output before there is a screen; only a real device has a device path.
EFI_HANDLE NextArrivedHandle(const ConsoleArrival& arrival) {
    EFI_HANDLE handle = nullptr;
    do {
        handle = NextNotifiedHandle(arrival.registration);
    } while (handle != nullptr && arrival.bit == CONSOLE_GRAPHICS && !HasDevicePath(handle));
    return handle;
}

// Firmware with a single console handle may not have entered it as the input handle yet.
void AdoptSharedConsoleHandle() {
    if (HandleProtocol<EFI_SIMPLE_TEXT_INPUT_PROTOCOL>(gST->ConsoleOutHandle) != nullptr) {
        gST->ConsoleInHandle = gST->ConsoleOutHandle;
        UpdateTableCrc(gST->Hdr);
    }
}

void EFIAPI ConsoleArrivalCallback(EFI_EVENT, void* context) {
    if (context == nullptr || gPostState >= POST_STATE_ENTERING_SETUP) {
        return;
    }
    const auto& arrival = *static_cast<const ConsoleArrival*>(context);
    const EFI_HANDLE handle = NextArrivedHandle(arrival);
    if (handle == nullptr) {
        return;
    }
    if (arrival.bit == CONSOLE_GRAPHICS) {
        gGraphicsOutput = HandleProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>(handle);
    } else if (arrival.bit == CONSOLE_CONTROL) {
        gArrivedConsoleControl = HandleProtocol<CONSOLE_CONTROL_PROTOCOL>(handle);
    }

    if ((gConsolePresentMask & arrival.bit) != 0) {
        return;
    }
    if (arrival.bit != CONSOLE_TEXT_IN) {
        gConsolePresentMask |= arrival.bit;
    } else if (gST->ConIn != nullptr) {
        gConsolePresentMask |= arrival.bit;
        AdoptSharedConsoleHandle();
    }

    if ((gConsolePresentMask & CONSOLES_OF_POST_SCREEN) != CONSOLES_OF_POST_SCREEN) {
        return;
    }
    if (gConsoleControl == nullptr) {
        InitPostScreen();
    }
    if (gST->ConIn != nullptr && !gKeyPollingStarted) {
        StartPostKeyPolling();
    }
}

void EFIAPI GopArrivalCallback(EFI_EVENT, void*) {
    LocateGraphicsOutput();
}

void FitTextScreenToConsole() {
    const std::optional<TextModeSize> mode = QueryTextModeOrFallBack();
    if (!mode) {
        return;
    }
    if (mode->columns < gScreenColumns && mode->rows < gScreenRows) {
        NarrowPostScreen(mode->columns);
        gScreenColumns = mode->columns;
        gScreenRows = mode->rows;
    } else if (mode->columns > gScreenColumns && mode->rows > gScreenRows && !gQuietBootActive) {
        SetScreenTextMode();
    }
}

void ShowQuietBootScreen() {
    gPostState = POST_STATE_QUIET_LOGO;
    SetConsoleScreenMode(CONSOLE_SCREEN_GRAPHICS);
    RunHook(HOOK_SHOW_BOOT_LOGO, ShowBootLogo);
    gProgressBar.logoShown = true;
    if (gProgressBar.started) {
        StepPostProgressBar();
    }
}

} // namespace

EFI_STATUS RegisterConsoleNotifications() {
    // The only failure that counts comes first, so that nothing has run or been armed when the entry gives up.
    EFI_EVENT graphicsEvent = nullptr;
    const EFI_STATUS status =
        NotifyOnProtocolInstall(EFI_GRAPHICS_OUTPUT_PROTOCOL::GUID, GopArrivalCallback, nullptr, &graphicsEvent);
    if (EFI_ERROR(status)) {
        return status;
    }
    // The first signal finds the consoles that are there already.
    for (ConsoleArrival& arrival : gArrivals) {
        if (!EFI_ERROR(NotifyOnProtocolInstall(arrival.protocol, ConsoleArrivalCallback, &arrival, &arrival.event,
                                               &arrival.registration))) {
            gBS->SignalEvent(arrival.event);
        }
    }
    gBS->SignalEvent(graphicsEvent);
    return EFI_SUCCESS;
}

EFI_HANDLE FindGraphicsDevice() {
    for (const EFI_HANDLE handle : LocateHandles<EFI_GRAPHICS_OUTPUT_PROTOCOL>()) {
        if (HasDevicePath(handle)) {
            return handle;
        }
    }
    return nullptr;
}

void LocateGraphicsOutput() {
    gGraphicsOutput = FindGraphicsDevice() != nullptr ? LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>() : nullptr;
}

void SetConsoleScreenMode(CONSOLE_SCREEN_MODE mode) {
    if (gConsoleControl != nullptr) {
        gConsoleControl->SetMode(gConsoleControl, mode);
    }
}

std::optional<TextModeSize> QueryTextModeOrFallBack() {
    EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = gST->ConOut;
    TextModeSize size{};
    if (console != nullptr && !EFI_ERROR(console->QueryMode(console, console->Mode->Mode, &size.columns, &size.rows))) {
        return size;
    }
    gScreenColumns = SCREEN_FALLBACK_COLUMNS;
    gScreenRows = SCREEN_FALLBACK_ROWS;
    return std::nullopt;
}

void ClearConsole(uint8_t attribute) {
    if (EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = gST->ConOut) {
        console->EnableCursor(console, false);
        console->SetAttribute(console, attribute);
        console->ClearScreen(console);
    }
    NoteConsoleCleared(attribute);
}

void NoteConsoleCleared(uint8_t attribute) {
    if (gScreenShadow) {
        gScreenShadow->attribute.fill(attribute);
        gScreenShadow->character.fill(u' ');
    }
}

void InitPostScreen() {
    gConsoleControl = gArrivedConsoleControl;
    LoadLanguageList();
    gQuietBootActive = ReadQuietBootMode() != QUIET_BOOT_OFF;

    if (gST->ConOut != nullptr) {
        FitTextScreenToConsole();
    }
    if ((gConsolePresentMask & CONSOLE_GRAPHICS) != 0 && gQuietBootActive) {
        ShowQuietBootScreen();
    }
    if (gST->ConOut == nullptr) {
        return;
    }
    if (!gQuietBootActive || gGraphicsOutput == nullptr) {
        WipeBootLogo();
        DrawPostTextScreen();
    }
    RunHook(HOOK_POST_SCREEN_READY);
}
