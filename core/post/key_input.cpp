#include "core/post/key_input.h"

#include "platform/hardware.h"
#include "platform/protocol.h"
#include "platform/uefi/console.h"
#include "platform/uefi/services.h"

KEY_CODE_INPUT_PROTOCOL* FindKeyCodeInput() {
    return HandleProtocol<KEY_CODE_INPUT_PROTOCOL>(gST->ConsoleInHandle);
}

EFI_STATUS ReadKeyCode(KEY_CODE_INPUT_PROTOCOL& input, KEY_CODE_RECORD& key) {
    const EFI_STATUS status = input.ReadKey(&input, &key);
    return !EFI_ERROR(status) && key.IsPartial() ? EFI_NOT_READY : status;
}

EFI_STATUS TakeKeyCode(KEY_CODE_INPUT_PROTOCOL& input, KEY_CODE_RECORD& key) {
    const EFI_STATUS status = ReadKeyCode(input, key);
    if (!EFI_ERROR(status)) {
        KEY_CODE_RECORD dropped{};
        while (!EFI_ERROR(ReadKeyCode(input, dropped))) {
        }
    }
    return status;
}

void WaitForConsoleKey() {
    size_t index = 0;
    if (gST->ConIn == nullptr || EFI_ERROR(gBS->WaitForEvent(1, &gST->ConIn->WaitForKey, &index))) {
        CpuPause();
    }
}

char16_t ReadConsoleCharacter() {
    EFI_INPUT_KEY key{};
    while (gST->ConIn == nullptr || EFI_ERROR(gST->ConIn->ReadKeyStroke(gST->ConIn, &key))) {
        WaitForConsoleKey();
    }
    return key.UnicodeChar;
}

void ResetConsoleInput() {
    if (gST->ConIn != nullptr) {
        gST->ConIn->Reset(gST->ConIn, false);
    }
}
