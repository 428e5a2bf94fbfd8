// An application that makes stock firmware into the reference board: it has the firmware dispatch the drivers of the
// volume that it carries, and then hands over to them.

#include "board/image/hand_over.h"
#include "platform/format.h"
#include "platform/image/start.h"
#include "platform/protocol.h"
#include "platform/uefi/console.h"
#include "platform/uefi/firmware_volume.h"

extern "C" [[gnu::visibility("hidden")]] const EFI_FIRMWARE_VOLUME_HEADER gCarriedVolume;

namespace {

// The firmware's own stack is too small for the font rasteriser below a few nested dialogs.
constexpr size_t STACK_SIZE = size_t{2} << 20;
constexpr size_t PAGE_SIZE = 4096;

void RunOnStack(void (*routine)(), uint64_t stackTop) {
    asm volatile("mov %%rsp, %%rbx\n\t"
                 "mov %1, %%rsp\n\t"
                 "call *%0\n\t"
                 "mov %%rbx, %%rsp"
                 : "+a"(routine), "+d"(stackTop)
                 :
                 : "rbx", "rcx", "rsi", "rdi", "r8", "r9", "r10", "r11", "cc", "memory");
}

EFI_STATUS DispatchCarriedVolume() {
    auto* services = static_cast<EFI_DXE_SERVICES*>(FindConfigurationTable(EFI_DXE_SERVICES::GUID));
    if (services == nullptr)
        return EFI_UNSUPPORTED;
    EFI_HANDLE volume = nullptr;
    const EFI_STATUS status = services->ProcessFirmwareVolume(&gCarriedVolume, gCarriedVolume.FvLength, &volume);
    return EFI_ERROR(status) ? status : services->Dispatch();
}

void ReportFailure(EFI_STATUS status) {
    std::array<char16_t, 80> text;
    Format(text, u"Vorn Setup cannot start: %r\r\n", status);
    gST->ConOut->OutputString(gST->ConOut, text.data());
}

void RunBoard() {
    const EFI_STATUS status = DispatchCarriedVolume();
    if (auto* handOver = LocateProtocol<board::HAND_OVER_PROTOCOL>())
        handOver->HandOver();
    ReportFailure(EFI_ERROR(status) ? status : EFI_NOT_STARTED);
}

} // namespace

EFI_STATUS ImageMain() {
    // Started again, as a boot option of the board that it brought up.
    if (IsProtocolInstalled(board::HAND_OVER_PROTOCOL::GUID))
        return EFI_ALREADY_STARTED;

    EFI_PHYSICAL_ADDRESS stack = 0;
    const EFI_STATUS status = gBS->AllocatePages(AllocateAnyPages, EfiBootServicesData, STACK_SIZE / PAGE_SIZE, &stack);
    if (EFI_ERROR(status))
        return status;
    RunOnStack(RunBoard, stack + STACK_SIZE);

    // Returning would unload the volume from under the firmware.
    Halt("the setup driver did not start");
}
