#include "board/storage/chipset_sata.h"

#include "board/hardware/register_map.h"
#include "platform/device_paths.h"
#include "platform/protocols/chipset_info.h"
#include "platform/protocols/setup_services.h"
#include "platform/uefi/storage.h"

namespace board {
namespace {

constexpr uint32_t CPUID_EXTENDED_SIGNATURE = 0x80000001;
constexpr uint32_t CPU_SIGNATURE = 0x00800F11;
constexpr uint32_t CPU_PACKAGE = 0x20000000;

constexpr uint8_t BRIDGE_DEVICE = 1;
constexpr uint8_t BRIDGE_FUNCTION = 3;
constexpr uint8_t SATA_FUNCTION = 1;
constexpr uint8_t SECONDARY_BUS_OFFSET = 0x19;
constexpr uint8_t CHIPSET_BUS = 0x30; // beyond the buses that the machine really has
constexpr CHIPSET_SATA_RECORD CHIPSET = {.RootPort = 7, .ChipsetId = 0x43B11022};

// The chipset's port behind each of the six connectors.
constexpr uint8_t PORT_OF_CONNECTOR[] = {0, 1, 4, 5, 2, 3};

struct [[gnu::packed]] DrivePath {
    ACPI_HID_DEVICE_PATH root{{}, ACPI_HID_PCI_ROOT, 0};
    PCI_DEVICE_PATH bridge{{}, BRIDGE_FUNCTION, BRIDGE_DEVICE};
    PCI_DEVICE_PATH controller{{}, SATA_FUNCTION, 0};
    SATA_DEVICE_PATH sata{};
    EFI_DEVICE_PATH_PROTOCOL end = END_DEVICE_PATH_NODE;
};

struct PresentedDrive : EFI_DISK_INFO_PROTOCOL {
    EFI_HANDLE original = nullptr;
    DrivePath path;
};

CHIPSET_SATA_INFO_PROTOCOL gSataInfo{.Record = &CHIPSET};
PresentedDrive gDrives[std::size(PORT_OF_CONNECTOR)];
EFI_EVENT gSetupEnterEvent = nullptr;

// Calls the same member of the drive that stands behind `self`, if that is still there.
template <auto MEMBER, typename... Arguments>
EFI_STATUS EFIAPI Forward(EFI_DISK_INFO_PROTOCOL* self, Arguments... arguments) {
    auto* drive = HandleProtocol<EFI_DISK_INFO_PROTOCOL>(static_cast<PresentedDrive*>(self)->original);
    return drive != nullptr ? (drive->*MEMBER)(drive, arguments...) : EFI_NOT_FOUND;
}

EFI_STATUS EFIAPI WhichIde(EFI_DISK_INFO_PROTOCOL* self, uint32_t* channel, uint32_t* device) {
    *channel = static_cast<PresentedDrive*>(self)->path.sata.HBAPortNumber;
    *device = 0;
    return EFI_SUCCESS;
}

void Present(EFI_HANDLE original, size_t connector) {
    using Info = EFI_DISK_INFO_PROTOCOL;
    PresentedDrive& drive = gDrives[connector];
    static_cast<Info&>(drive) = {EFI_DISK_INFO_AHCI_INTERFACE_GUID, Forward<&Info::Inquiry, void*, uint32_t*>,
                                 Forward<&Info::Identify, void*, uint32_t*>,
                                 Forward<&Info::SenseData, void*, uint32_t*, uint8_t*>, WhichIde};
    drive.original = original;
    drive.path.sata.HBAPortNumber = PORT_OF_CONNECTOR[connector];

    EFI_HANDLE handle = nullptr;
    if (!EFI_ERROR(InstallProtocol(&handle, &drive.path, EFI_DEVICE_PATH_PROTOCOL::GUID)))
        InstallProtocol<Info>(&handle, &drive);
}

// The machine's port N becomes connector N + 1.
void EFIAPI PresentDrives(EFI_EVENT event, void*) {
    gBS->CloseEvent(event);
    for (EFI_HANDLE handle : LocateHandles<EFI_DISK_INFO_PROTOCOL>()) {
        const auto* sata = FindDevicePathNode<SATA_DEVICE_PATH>(DevicePathFromHandle(handle));
        if (sata != nullptr && sata->HBAPortNumber < std::size(gDrives) && !gDrives[sata->HBAPortNumber].original)
            Present(handle, sata->HBAPortNumber);
    }
}

} // namespace

EFI_STATUS InstallChipsetSata() {
    CpuidResult signature = Cpuid(CPUID_EXTENDED_SIGNATURE);
    signature.eax = CPU_SIGNATURE;
    signature.ebx = CPU_PACKAGE;
    ServeCpuid(CPUID_EXTENDED_SIGNATURE, signature);
    ServeRegister(RegisterSpace::Memory, PciConfigAddress(0, BRIDGE_DEVICE, BRIDGE_FUNCTION, SECONDARY_BUS_OFFSET),
                  CHIPSET_BUS);

    const EFI_STATUS status = InstallProtocolOnNewHandle(&gSataInfo);
    if (EFI_ERROR(status))
        return status;
    return NotifyOnProtocolInstall(SETUP_ENTER_GUID, PresentDrives, nullptr, &gSetupEnterEvent);
}

} // namespace board
