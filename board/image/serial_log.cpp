#include "board/image/serial_log.h"

#include "platform/debug.h"
#include "platform/image/instructions.h"
#include "platform/protocol.h"

namespace board {
namespace {

constexpr uint16_t SERIAL_DATA_PORT = 0x3F8;
constexpr uint16_t SERIAL_LINE_STATUS_PORT = 0x3FD;
constexpr uint8_t TRANSMITTER_READY = 0x20;
constexpr int TRANSMITTER_POLL_LIMIT = 100'000;

EFI_STATUS_CODE_PROTOCOL* gService;
EFI_STATUS_CODE_PROTOCOL gFirmwareService;

void Send(char character) {
    for (int poll = 0; poll < TRANSMITTER_POLL_LIMIT; ++poll) {
        if ((instructions::In(SERIAL_LINE_STATUS_PORT) & TRANSMITTER_READY) != 0)
            break;
    }
    instructions::Out(SERIAL_DATA_PORT, character);
}

// A message of a timer's notification must not cut into another.
void SendWhole(std::string_view text) {
    const EFI_TPL priority = gBS->RaiseTPL(TPL_HIGH_LEVEL);
    for (const char character : text) {
        if (character == '\n')
            Send('\r');
        Send(character);
    }
    gBS->RestoreTPL(priority);
}

void Log(uint32_t type, uint32_t value, const EFI_STATUS_CODE_DATA* data) {
    const uint32_t kind = type & EFI_STATUS_CODE_TYPE_MASK;
    if (kind != EFI_DEBUG_CODE)
        DebugPrint("%a code %08X\n", kind == EFI_ERROR_CODE ? "Error" : "Progress", value);
    else if (data != nullptr && data->Type == EFI_STATUS_CODE_STRING_DATA::GUID)
        SendWhole(reinterpret_cast<const EFI_STATUS_CODE_STRING_DATA*>(data)->Ascii);
}

EFI_STATUS EFIAPI Report(uint32_t type, uint32_t value, uint32_t instance, const EFI_GUID* caller,
                         const EFI_STATUS_CODE_DATA* data) {
    // The firmware's own drivers name themselves; ours do not.
    if (caller == nullptr)
        Log(type, value, data);
    return gFirmwareService.ReportStatusCode(type, value, instance, caller, data);
}

// The service outlives this image.
void EFIAPI StopSerialLog(EFI_EVENT, void*) {
    *gService = gFirmwareService;
}

} // namespace

// The firmware would also call a registered listener, but drops what is reported while one is running.
void StartSerialLog() {
    gService = LocateProtocol<EFI_STATUS_CODE_PROTOCOL>();
    EFI_EVENT event = nullptr;
    if (gService == nullptr || EFI_ERROR(gBS->CreateEventEx(EVT_NOTIFY_SIGNAL, TPL_NOTIFY, StopSerialLog, nullptr,
                                                            &EFI_EVENT_GROUP_EXIT_BOOT_SERVICES, &event))) {
        return;
    }
    gFirmwareService = std::exchange(*gService, {Report});
}

} // namespace board
