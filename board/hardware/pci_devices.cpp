#include "board/hardware/pci_devices.h"

#include "platform/protocol.h"
#include "platform/uefi/pci.h"

namespace board {

void ConnectPciDevices(PciClass wanted) {
    constexpr uint32_t CLASS_CODE_OFFSET = 0x0A;
    for (const EFI_HANDLE device : LocateHandles<EFI_PCI_IO_PROTOCOL>()) {
        auto* pci = HandleProtocol<EFI_PCI_IO_PROTOCOL>(device);
        PciClass actual{};
        pci->Pci.Read(pci, EfiPciWidthUint16, CLASS_CODE_OFFSET, 1, &actual);
        if (actual == wanted)
            gBS->ConnectController(device, nullptr, nullptr, true);
    }
}

} // namespace board
