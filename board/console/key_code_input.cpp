#include "board/console/key_code_input.h"

#include "board/forms/board_forms.h"
#include "board/forms/live_forms.h"
#include "platform/protocol.h"
#include "platform/protocols/key_code_input.h"

namespace board {
namespace {

EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* gKeyboard = nullptr;

EFI_STATUS EFIAPI Reset(KEY_CODE_INPUT_PROTOCOL*, BOOLEAN extendedVerification) {
    return gKeyboard->Reset(gKeyboard, extendedVerification);
}

EFI_STATUS EFIAPI ReadKey(KEY_CODE_INPUT_PROTOCOL*, KEY_CODE_RECORD* key) {
    if (key == nullptr)
        return EFI_INVALID_PARAMETER;
    EFI_KEY_DATA data{};
    const EFI_STATUS status = gKeyboard->ReadKeyStrokeEx(gKeyboard, &data);
    *key = {data.Key.ScanCode, data.Key.UnicodeChar, data.KeyState.KeyShiftState, data.KeyState.KeyToggleState, {}};
    return status;
}

KEY_CODE_INPUT_PROTOCOL gProtocol{Reset, ReadKey, nullptr};

} // namespace

EFI_STATUS InstallKeyCodeInput() {
    gKeyboard = HandleProtocol<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(gST->ConsoleInHandle);
    if (gKeyboard == nullptr)
        return EFI_NOT_FOUND;
    uint8_t toggles = EFI_TOGGLE_STATE_VALID | (CurrentSetting<SetupVariable>().NumLock != 0 ? EFI_NUM_LOCK_ACTIVE : 0);
    gKeyboard->SetState(gKeyboard, &toggles);
    gProtocol.WaitForKey = gKeyboard->WaitForKeyEx;
    return InstallProtocol(&gST->ConsoleInHandle, &gProtocol);
}

} // namespace board
