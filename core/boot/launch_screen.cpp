#include "core/boot/launch_screen.h"

#include "core/boot/loader_paths.h"
#include "core/logo/bgrt.h"
#include "core/logo/boot_logo.h"
#include "core/post/consoles.h"
#include "core/post/post_services.h"
#include "core/post/post_state.h"
#include "core/strings/hii_strings.h"
#include "core/text/text_colors.h"
#include "core/text/text_screen.h"
#include "core/util/events.h"
#include "platform/protocol.h"
#include "platform/text.h"
#include "platform/uefi/console.h"
#include "resources/strings/post.h"
#include "resources/strings/text_mode.h"

namespace {

// What the old and the current generation of shells install.
constexpr std::array<EFI_GUID, 2> SHELL_PROTOCOLS{"47C7B223-C42A-11D2-8E57-00A0C969723B"_guid,
                                                  "6302D008-7F9B-4F30-87AC-60C9FEF5DA4E"_guid};
constexpr size_t SHELL_TEXT_MODE = 3;

std::array<EFI_EVENT, SHELL_PROTOCOLS.size()> gConsoleResetEvents{};

void EFIAPI ResetConsoleOnNotify(EFI_EVENT, void*) {
    DisarmConsoleResetNotify();
    WipeBootLogo();
    if (EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = gST->ConOut) {
        console->ClearScreen(console);
        console->EnableCursor(console, true);
        console->SetMode(console, SHELL_TEXT_MODE);
    }
}

void ShowSecureBootViolation() {
    SetScreenTextMode();
    ClearScreen();
    NoteConsoleCleared(TEXT_LIGHT_GRAY);
    const PoolString title = GetEngineString(STRING_SECURE_BOOT_VIOLATION_TITLE);
    const PoolString text = GetEngineString(STRING_SECURE_BOOT_VIOLATION);
    uint8_t choice = 0;
    ShowPostMessageBoxEx(title.get(), text.get(), nullptr, POST_MSGBOX_COLORS_RED_ALTERNATE, POST_MSGBOX_CUSTOM,
                         &STRING_OK, 1, nullptr, 0, &choice, nullptr);
}

} // namespace

void ArmConsoleResetNotify() {
    DisarmConsoleResetNotify();
    for (size_t i = 0; i < SHELL_PROTOCOLS.size(); ++i) {
        NotifyOnProtocolInstall(SHELL_PROTOCOLS[i], ResetConsoleOnNotify, nullptr, &gConsoleResetEvents[i]);
    }
}

void DisarmConsoleResetNotify() {
    for (EFI_EVENT& event : gConsoleResetEvents) {
        CloseEventAndClear(event);
    }
}

void ResetScreenAfterImage(EFI_STATUS imageStatus) {
    ClearGraphicsScreen();
    if (EFI_ERROR(imageStatus)) {
        ClearConsole(TEXT_WHITE);
        MarkWholeScreenDirty();
    } else {
        InvalidateBgrt();
    }
}

void ShowBootFailureMessage(EFI_STATUS status) {
    if (status == EFI_SECURITY_VIOLATION) {
        ShowSecureBootViolation();
    }
}

void ShowLoadFailureMessage(EFI_STATUS status) {
    if (IsImageRefused(status)) {
        const POST_STATE before = std::exchange(gPostState, POST_STATE_SETUP_RUNNING);
        ShowSecureBootViolation();
        gPostState = before;
        InvalidateBgrt();
    }
}
