#include "netupdate/flash/flash_writer.h"

#include "core/util/events.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/nodes/screens.h"
#include "frontend/texts.h"
#include "netupdate/flash/updater_pages.h"
#include "platform/debug.h"
#include "platform/hardware.h"
#include "platform/protocol.h"
#include "platform/protocols/flash.h"
#include "platform/uefi/console.h"
#include "resources/strings/updater.h"

namespace {

constexpr char16_t CALLER_NAME[] = u"VornWyxFlash";
constexpr uint64_t RESET_DELAY = 5 * 10'000'000; // in units of 100 ns
constexpr size_t SETTLE_MICROSECONDS = 500'000;
constexpr size_t MAX_ERROR_TEXT_LENGTH = 255;
constexpr uint16_t POST_CODE_PORT = 0x80;
constexpr uint8_t POST_CODE_RESET_FAILED = 0x55;

// The count that the protocol goes down from while it writes.
const volatile uint32_t* gFlashProgressCounter = nullptr;
uint32_t gFlashProgressStart = 0;

EFI_EVENT gResetTimer = nullptr;

void NameTheCaller() {
    if (auto* caller = LocateProtocol<FLASH_CALLER_NAME_PROTOCOL>())
        caller->SetCallerName(caller, CALLER_NAME);
}

void ResetConsoleInput(bool extendedVerification) {
    if (gST->ConIn != nullptr)
        gST->ConIn->Reset(gST->ConIn, extendedVerification);
}

// A count above the start would move the bar backwards, so it is not shown. The screen follows, but no key is read:
// nothing may leave the page or start anything else while the part is written.
void EFIAPI FlashProgressCallback() {
    const uint32_t done = gFlashProgressStart - *gFlashProgressCounter;
    if (done > gFlashProgressStart)
        return;
    SetFlashProgress(done, gFlashProgressStart);
    PaintScreenNow();
}

void EFIAPI ResetSystemTimerCallback(EFI_EVENT, void*) {
    gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
}

} // namespace

EFI_STATUS FlashImage(ByteSpan image, std::u16string& errorText) {
    auto* flash = LocateProtocol<FLASH_PROTOCOL>();
    if (flash == nullptr) {
        errorText = EngineText(STRING_UPDATER_NO_FLASH);
        return EFI_NOT_FOUND;
    }
    NameTheCaller();
    ResetConsoleInput(false);
    ShowFlashProgress();

    FLASH_STATUS_BLOCK& status = *flash->StatusBlock;
    gFlashProgressCounter = status.RemainingCount;
    gFlashProgressStart = *gFlashProgressCounter;
    *status.ModeWord = FLASH_MODE_UPDATE;
    DebugPrint("Updater: writing the image\n");
    if (flash->Flash(image.data(), FlashProgressCallback, FLASH_CALL_OPTIONS) != FLASH_ACCEPTED) {
        errorText = FormatText(u"%a", status.ErrorText).substr(0, MAX_ERROR_TEXT_LENGTH);
        DebugPrint("Updater: the write was refused: %s\n", errorText);
        return EFI_UNSUPPORTED;
    }
    gBS->Stall(SETTLE_MICROSECONDS);
    return EFI_SUCCESS;
}

void ResetAfterFlash() {
    DebugPrint("Updater: written; resetting\n");
    CreateTimerEvent(gResetTimer, ResetSystemTimerCallback, nullptr, TimerRelative, RESET_DELAY, TPL_NOTIFY);
    NameTheCaller();
    ResetConsoleInput(true);
    ShowMessageBoxIds(STRING_UPDATER_EMPTY_TITLE, STRING_UPDATER_FLASHED, POST_MSGBOX_OK);
    gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
    for (;;)
        IoWrite8(POST_CODE_PORT, POST_CODE_RESET_FAILED);
}
