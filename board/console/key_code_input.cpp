#include "board/console/key_code_input.h"

#include <atomic>
#include <bit>

#include "board/forms/board_forms.h"
#include "board/forms/live_forms.h"
#include "platform/protocol.h"
#include "platform/protocols/key_code_input.h"

namespace board {
namespace {

EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* gKeyboard = nullptr;
uint64_t gTypedKeys = 0;

// A reader drops whatever waits behind the key that it takes. An empty read after each key keeps the rest for its next
// poll, so that fast typing survives a slow frame.
bool gPauseNext = false;

// An EFI_INPUT_KEY, which the on-screen keyboard stores from its timer.
std::atomic<uint32_t> gInjectedKey = 0;

bool IsKey(EFI_INPUT_KEY key) {
    return key.ScanCode != SCAN_NULL || key.UnicodeChar != 0;
}

EFI_STATUS EFIAPI Reset(KEY_CODE_INPUT_PROTOCOL*, BOOLEAN extendedVerification) {
    gInjectedKey = 0;
    gPauseNext = false;
    return gKeyboard->Reset(gKeyboard, extendedVerification);
}

EFI_STATUS EFIAPI ReadKey(KEY_CODE_INPUT_PROTOCOL*, KEY_CODE_RECORD* key) {
    if (key == nullptr)
        return EFI_INVALID_PARAMETER;
    if (std::exchange(gPauseNext, false))
        return EFI_NOT_READY;
    EFI_KEY_DATA data{std::bit_cast<EFI_INPUT_KEY>(gInjectedKey.exchange(0)),
                      {EFI_SHIFT_STATE_VALID, EFI_TOGGLE_STATE_VALID}};
    EFI_STATUS status = EFI_SUCCESS;
    if (!IsKey(data.Key)) {
        status = gKeyboard->ReadKeyStrokeEx(gKeyboard, &data);
        gTypedKeys += !EFI_ERROR(status) && IsKey(data.Key) ? 1 : 0;
    }
    gPauseNext = !EFI_ERROR(status) && IsKey(data.Key);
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

void InjectKey(EFI_INPUT_KEY key) {
    gInjectedKey = std::bit_cast<uint32_t>(key);
    if (gProtocol.WaitForKey != nullptr)
        gBS->SignalEvent(gProtocol.WaitForKey);
}

uint64_t CountTypedKeys() {
    return gTypedKeys;
}

} // namespace board
