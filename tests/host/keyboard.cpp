/*
 * Fakes a keyboard whose single key queue feeds both the plain and the extended text input
 * protocol. Tests append keys at the back, and reads through either protocol take them from the
 * front, so a key is seen once. The wait events look at the queue when they are checked, so
 * queueing a key signals nothing by itself.
 */
#include <deque>

#include "tests/host/clock.h"
#include "tests/host/console.h"
#include "tests/host/firmware.h"

namespace host {
namespace {

using Input = EFI_SIMPLE_TEXT_INPUT_PROTOCOL;
using InputEx = EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL;

std::deque<EFI_KEY_DATA> gKeys;

// One body serves both protocols. A reset through either one also drops the keys that the other
// has not read.
template <typename Protocol>
EFI_STATUS EFIAPI Reset(Protocol*, BOOLEAN) {
    gKeys.clear();
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ReadKeyStrokeEx(InputEx*, EFI_KEY_DATA* key) {
    if (gKeys.empty()) {
        PollFoundNothing();
        return EFI_NOT_READY;
    }
    *key = gKeys.front();
    gKeys.pop_front();
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ReadKeyStroke(Input*, EFI_INPUT_KEY* key) {
    EFI_KEY_DATA data{};
    // The null self is fine because ReadKeyStrokeEx ignores it. With an empty queue the caller
    // gets a zero key along with EFI_NOT_READY.
    const EFI_STATUS status = ReadKeyStrokeEx(nullptr, &data);
    *key = data.Key;
    return status;
}

EFI_STATUS EFIAPI SetState(InputEx*, uint8_t*) {
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI RegisterKeyNotify(InputEx*, EFI_KEY_DATA*, EFI_KEY_NOTIFY_FUNCTION, void**) {
    return EFI_UNSUPPORTED;
}

EFI_STATUS EFIAPI UnregisterKeyNotify(InputEx*, void*) {
    return EFI_INVALID_PARAMETER;
}

// Firmware calls this when somebody checks or waits on the event, not when a key comes.
void EFIAPI SignalIfKeyWaits(EFI_EVENT event, void*) {
    if (!gKeys.empty())
        gBS->SignalEvent(event);
}

Input gInput{Reset<Input>, ReadKeyStroke};
InputEx gInputEx{Reset<InputEx>, ReadKeyStrokeEx, nullptr, SetState, RegisterKeyNotify, UnregisterKeyNotify};

} // namespace

void ConnectKeyboard() {
    // The events are made before the protocols are installed, so nobody can find a protocol whose
    // wait event is still null.
    gBS->CreateEvent(EVT_NOTIFY_WAIT, TPL_NOTIFY, SignalIfKeyWaits, nullptr, &gInput.WaitForKey);
    gBS->CreateEvent(EVT_NOTIFY_WAIT, TPL_NOTIFY, SignalIfKeyWaits, nullptr, &gInputEx.WaitForKeyEx);
    gST->ConIn = &gInput;
    gBS->InstallMultipleProtocolInterfaces(&gST->ConsoleInHandle, &Input::GUID, &gInput, &InputEx::GUID, &gInputEx,
                                           nullptr);
}

void ConnectConsoles() {
    ConnectKeyboard();
    ConnectTextOutput();
    ConnectGraphics();
}

void PressKey(uint16_t scanCode, uint32_t modifiers) {
    // The valid bits are always set, so a reader can tell "no modifier held" from "state unknown".
    QueueKey({{scanCode, 0}, {EFI_SHIFT_STATE_VALID | modifiers, EFI_TOGGLE_STATE_VALID}});
}

void PressCharacter(char16_t character, uint32_t modifiers) {
    QueueKey({{SCAN_NULL, character}, {EFI_SHIFT_STATE_VALID | modifiers, EFI_TOGGLE_STATE_VALID}});
}

void QueueKey(const EFI_KEY_DATA& key) {
    gKeys.push_back(key);
}

size_t QueuedKeyCount() {
    return gKeys.size();
}

} // namespace host
