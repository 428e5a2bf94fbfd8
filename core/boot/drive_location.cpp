#include "core/boot/drive_location.h"

#include "core/boot/boot_options.h"
#include "core/boot/device_names.h"
#include "core/boot/loader_paths.h"
#include "platform/controller_names.h"
#include "platform/format.h"
#include "platform/hardware.h"
#include "platform/protocol.h"
#include "platform/text.h"
#include "platform/uefi/pci.h"
#include "platform/uefi/storage.h"

namespace {

constexpr size_t MODEL_NAME_CAPACITY = 100;

// The number printed beside the connector that each channel of a controller leads to.
using ConnectorNumbers = std::array<uint8_t, 8>;
constexpr ConnectorNumbers CHIPSET_CONNECTORS{1, 2, 5, 6, 3, 4, 7, 8};
constexpr ConnectorNumbers PROCESSOR_CONNECTORS{5, 6, 5, 6, 1, 1, 1, 1};

// Device id in the upper half, vendor id in the lower.
constexpr std::array<uint32_t, 5> CHIPSET_CONTROLLER_IDS{0x43B51022, 0x43B61022, 0x43B71022, 0x43B81022, 0x43C81022};
constexpr std::array<uint16_t, 2> PROCESSOR_DEVICE_IDS{0x7901, 0x7904};

// Where older processors put their SATA controller.
constexpr uint8_t OLDER_PROCESSOR_SATA_DEVICE = 0x11;

// The status bytes of the pins that tell what sits in the M.2 slot.
constexpr uint64_t M2_DETECT_PIN = 0xFED8161A;
constexpr uint64_t M2_DETECT_PIN_OLDER_PROCESSORS = 0xFED81676;
constexpr uint64_t M2_MODE_PIN = 0xFED816D2;
constexpr uint8_t PIN_HIGH = 0x81;

// The processor's controller shares one channel between a connector and the M.2 slot.
struct SharedChannel {
    uint32_t channel;
    uint64_t detectPin;
};

template <typename Values, typename Value>
bool Contains(const Values& values, Value value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

uint16_t PortOf(const ConnectorNumbers& connectors, uint32_t channel) {
    return channel < connectors.size() ? connectors[channel] - 1 : SATA_PORT_UNKNOWN;
}

std::optional<SharedChannel> SharedChannelOf(const PCI_DEVICE_PATH& pci, uint32_t controllerId) {
    if (pci.Device == OLDER_PROCESSOR_SATA_DEVICE && pci.Function == 0) {
        return SharedChannel{1, M2_DETECT_PIN_OLDER_PROCESSORS};
    }
    if (pci.Device == 0 && (pci.Function == 0 || pci.Function == 2) &&
        Contains(PROCESSOR_DEVICE_IDS, controllerId >> 16)) {
        return SharedChannel{pci.Function == 2 ? 3U : 1U, M2_DETECT_PIN};
    }
    return std::nullopt;
}

uint16_t AhciPort(const EFI_DEVICE_PATH_PROTOCOL* path, const PCI_DEVICE_PATH& pci, uint32_t channel) {
    auto* controller = HandleProtocol<EFI_PCI_IO_PROTOCOL>(FindHandleOnPath(EFI_PCI_IO_PROTOCOL::GUID, path));
    uint32_t id = 0;
    if (controller == nullptr || EFI_ERROR(controller->Pci.Read(controller, EfiPciWidthUint32, 0, 1, &id))) {
        return SATA_PORT_UNKNOWN;
    }
    if (pci.Device == 0 && pci.Function == 1 && Contains(CHIPSET_CONTROLLER_IDS, id)) {
        return PortOf(CHIPSET_CONNECTORS, channel);
    }
    const std::optional<SharedChannel> shared = SharedChannelOf(pci, id);
    if (!shared) {
        return SATA_PORT_UNKNOWN;
    }
    const auto isLow = [](uint64_t pin) { return (MmioRead8(pin) & PIN_HIGH) == 0; };
    const bool inSlot = isLow(shared->detectPin) && channel == shared->channel && isLow(M2_MODE_PIN);
    return inSlot ? SATA_PORT_M2 : PortOf(PROCESSOR_CONNECTORS, channel);
}

// In IDE mode a second function serves the last two connectors.
uint16_t IdePort(const PCI_DEVICE_PATH& pci, uint64_t channel, uint64_t device) {
    const uint64_t port = channel + 2 * device + (pci.Function == 5 ? 4 : 0);
    return port < SATA_PORT_M2 ? static_cast<uint16_t>(port) : SATA_PORT_UNKNOWN;
}

} // namespace

uint16_t GetSataPortIndex(EFI_HANDLE disk) {
    const EFI_DEVICE_PATH_PROTOCOL* path = DevicePathFromHandle(disk);
    const PCI_DEVICE_PATH* pci = nullptr;
    for (const EFI_DEVICE_PATH_PROTOCOL& node : DevicePathNodes(path)) {
        if (const auto* found = NodeAs<PCI_DEVICE_PATH>(&node)) {
            pci = found;
        }
    }
    const EFI_DEVICE_PATH_PROTOCOL* link = LastMessagingNode(path);
    auto* info = HandleProtocol<EFI_DISK_INFO_PROTOCOL>(disk);
    uint32_t channel = 0;
    uint32_t device = 0;
    if (pci == nullptr || link == nullptr || info == nullptr || EFI_ERROR(info->WhichIde(info, &channel, &device)) ||
        link->SubType == MSG_NVME_NAMESPACE_DP) {
        return SATA_PORT_UNKNOWN;
    }
    return link->SubType == MSG_ATAPI_DP ? IdePort(*pci, channel, device) : AhciPort(path, *pci, channel);
}

size_t GetDriveModelName(EFI_HANDLE disk, std::span<char16_t> name) {
    const char16_t* model = GetDeviceName(GetWholeDiskHandle(disk));
    return Format(name, u"%s", WithoutTrailingBlanks(TextView(model))).size();
}

PoolString AppendDriveLocation(const EFI_DEVICE_PATH_PROTOCOL* path, const char16_t* description) {
    const PoolDevicePath fullPath = ExpandShortFormHdPath(path);
    if (!fullPath) {
        return nullptr;
    }
    if (FindHandleOnPath(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::GUID, fullPath.get()) == nullptr) {
        return FormatToPool(u"%s (Drive not present)", description);
    }
    const EFI_HANDLE partition = FindHandleOnPath(EFI_BLOCK_IO_PROTOCOL::GUID, fullPath.get());
    const EFI_HANDLE disk = GetWholeDiskHandle(partition);
    if (disk == partition) {
        return nullptr;
    }
    char16_t model[MODEL_NAME_CAPACITY];
    const bool hasModel = GetDriveModelName(disk, model) != 0;
    switch (const uint16_t port = GetSataPortIndex(disk)) {
    case SATA_PORT_UNKNOWN:
        return FormatToPool(hasModel ? u"%s (%s)" : u"%s", description, model);
    case SATA_PORT_M2:
        return FormatToPool(u"%s (M.2: %s)", description, model);
    default:
        return FormatToPool(u"%s (SATA6G_%d: %s)", description, port + 1, model);
    }
}

void RenameDriveBootOptions() {
    for (BOOT_OPTION_ENTRY& option : gBootOptions) {
        if (option.hasDriveLocation) {
            continue;
        }
        if (PoolString name = AppendDriveLocation(option.DevicePath(), option.description.get())) {
            option.description = std::move(name);
            option.hasDriveLocation = true;
        }
    }
}
