#include "frontend/board_info/storage_ports.h"

#include <array>

#include "frontend/texts.h"
#include "platform/device_paths.h"
#include "platform/format.h"
#include "platform/hardware.h"
#include "platform/protocol.h"
#include "platform/protocols/chipset_info.h"
#include "platform/text.h"
#include "platform/uefi/pci.h"
#include "platform/uefi/storage.h"
#include "resources/strings/simple_mode.h"
#include "resources/strings/units.h"

namespace {

struct PciSlot {
    uint8_t device;
    uint8_t function;

    bool operator==(const PciSlot&) const = default;
};

struct CPU_STORAGE_LAYOUT {
    uint32_t signature;
    PciSlot ownSlot;                      // on bus 0: the processor's SATA controller, or the bridge to it
    std::optional<PciSlot> behindOwnSlot; // the controller's place behind that bridge
    PciSlot chipsetBridge;
    uint64_t laneRegister;
    uint32_t m2Port;
};

constexpr CPU_STORAGE_LAYOUT CPU_LAYOUTS[] = {
    {0x660F00, {17, 0}, std::nullopt, {2, 4}, 0xFED81676, 1},
    {0x800F00, {8, 1}, PciSlot{0, 2}, {1, 3}, 0xFED8161A, 3},
    {0x810F00, {8, 2}, PciSlot{0, 0}, {1, 2}, 0xFED8161A, 1},
};

constexpr uint32_t CPUID_EXTENDED_SIGNATURE = 0x80000001;
constexpr uint32_t SIGNATURE_MASK = 0x0FFF0F00;
constexpr unsigned PACKAGE_TYPE_SHIFT = 28;
constexpr uint32_t DESKTOP_PACKAGE = 2;

constexpr uint64_t SECOND_LANE_REGISTER = 0xFED816D2;
constexpr uint8_t LANE_TAKEN_BITS = 0x81;

// From a controller's port to the number printed on the connector.
constexpr uint8_t CHIPSET_PORT_MAP[] = {1, 2, 5, 6, 3, 4, 7, 8};
constexpr uint8_t SOC_PORT_MAP[] = {5, 6, 5, 6, 1, 1, 1, 1};
constexpr size_t M2_ENTRY = STORAGE_PORT_COUNT - 1;

constexpr PciSlot ROOT_PORT_CONFIG_TABLE[] = {{2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {1, 1}, {1, 2},
                                              {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {3, 1}, {3, 2},
                                              {3, 3}, {3, 4}, {3, 5}, {3, 6}, {3, 7}, {4, 1}};
constexpr uint32_t CHIPSET_IDS[] = {0x43B01022, 0x43B11022, 0x43B21022, 0x43B31022, 0x43C61022};
constexpr uint32_t CHIPSET_SATA_IDS[] = {0x43B51022, 0x43B61022, 0x43B71022, 0x43B81022, 0x43C81022, 0x43BD1022};
constexpr PciSlot CHIPSET_SATA_SLOT = {0, 1};

constexpr uint8_t PCI_ID_OFFSET = 0x00;
constexpr uint8_t PCI_SUB_CLASS_OFFSET = 0x0A;
constexpr uint8_t PCI_SECONDARY_BUS_OFFSET = 0x19;
constexpr uint8_t SUB_CLASS_IDE = 0x01;
constexpr uint16_t CLASS_SATA = 0x0106;
constexpr uint16_t CLASS_NON_VOLATILE_MEMORY = 0x0108;

// The parts of a drive's identify data that describe it to the user.
struct [[gnu::packed]] IdentifyData {
    uint16_t configuration;
    uint16_t words1[26];
    char model[40]; // the bytes of each word are exchanged
    uint16_t words47[13];
    uint32_t sectors28;
    uint16_t words62[21];
    uint16_t commandSets;
    uint16_t words84[16];
    uint64_t sectors48;
    uint16_t words104[2];
    uint16_t sectorLayout;
    uint16_t words107[10];
    uint32_t wordsPerSector;
    uint16_t words119[137];
};
static_assert(sizeof(IdentifyData) == 512 && offsetof(IdentifyData, wordsPerSector) == 2 * 117);

constexpr uint16_t CONFIGURATION_PACKET_DEVICE = 0x8000;
constexpr uint16_t COMMAND_SET_48_BIT = 0x0400;
constexpr uint16_t SECTOR_LAYOUT_MASK = 0xD000;
constexpr uint16_t SECTOR_LAYOUT_LONG = 0x5000; // the word is valid, and sectors are longer than usual
constexpr uint64_t USUAL_SECTOR_SIZE = 512;

// Drives are sold by decimal units. A size is shown in the largest one of which it holds at least one (the smallest for
// a drive of less than a kilobyte, so that no drive with sectors reads 0); an empty one reads 0.0GB.
struct SizeUnit {
    uint64_t bytes;
    EFI_STRING_ID format;
};
constexpr SizeUnit SIZE_UNITS[] = {
    {1'000'000'000, STRING_DRIVE_GIGABYTES},
    {1'000'000, STRING_DRIVE_MEGABYTES},
    {1'000, STRING_DRIVE_KILOBYTES},
};

std::array<std::u16string, STORAGE_PORT_COUNT> gStoragePortTable;

bool IsAmong(uint32_t id, std::span<const uint32_t> ids) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void SetEntry(size_t index, std::u16string_view content, bool asSata = false) {
    const std::u16string label = index == M2_ENTRY && !asSata ? u"M.2: " : FormatText(u"SATA6G_%d: ", index + 1);
    gStoragePortTable[index] = FormatText(u"\x1B[;37;m%s\x1B[;45;m%s", label, content);
}

std::string ModelOf(const IdentifyData& data) {
    char swapped[sizeof(data.model)];
    for (size_t i = 0; i < sizeof(swapped); ++i)
        swapped[i] = data.model[i ^ 1];
    const std::string_view model = BoundedText(swapped);
    return std::string(model.substr(0, model.find_last_not_of(' ') + 1));
}

uint64_t CapacityOf(const IdentifyData& data) {
    if ((data.commandSets & COMMAND_SET_48_BIT) == 0)
        return data.sectors28 * USUAL_SECTOR_SIZE;
    const bool longSectors = (data.sectorLayout & SECTOR_LAYOUT_MASK) == SECTOR_LAYOUT_LONG;
    return data.sectors48 * (longSectors ? data.wordsPerSector * sizeof(uint16_t) : USUAL_SECTOR_SIZE);
}

void DescribeDrive(size_t index, EFI_DISK_INFO_PROTOCOL& disk) {
    IdentifyData data{};
    uint32_t size = sizeof(data);
    disk.Identify(&disk, &data, &size);
    const std::string model = ModelOf(data);
    if ((data.configuration & CONFIGURATION_PACKET_DEVICE) != 0) {
        SetEntry(index, FormatText(u"%a ATAPI", model), true);
        return;
    }
    const uint64_t bytes = CapacityOf(data);
    const auto unit = std::find_if(std::begin(SIZE_UNITS), std::end(SIZE_UNITS) - 1,
                                   [&](const SizeUnit& candidate) { return bytes == 0 || bytes >= candidate.bytes; });
    SetEntry(index, FormatText(EngineText(unit->format), model, bytes / unit->bytes,
                               bytes % unit->bytes / (unit->bytes / 10)));
}

const CPU_STORAGE_LAYOUT* FindCpuLayout() {
    const CpuidResult id = Cpuid(CPUID_EXTENDED_SIGNATURE);
    for (const CPU_STORAGE_LAYOUT& layout : CPU_LAYOUTS) {
        if ((id.eax & SIGNATURE_MASK) == layout.signature && id.ebx >> PACKAGE_TYPE_SHIFT == DESKTOP_PACKAGE)
            return &layout;
    }
    return nullptr;
}

// Whether the drive hangs on an add-in SATA or NVMe controller, which is behind the chipset's bridge as well.
bool IsNonChipsetStorageController(const EFI_DEVICE_PATH_PROTOCOL* path) {
    const EFI_HANDLE controller = FindHandleOnPath(EFI_PCI_IO_PROTOCOL::GUID, path);
    auto* pci = controller != nullptr ? HandleProtocol<EFI_PCI_IO_PROTOCOL>(controller) : nullptr;
    size_t segment = 0;
    size_t bus = 0;
    size_t device = 0;
    size_t function = 0;
    if (pci == nullptr || EFI_ERROR(pci->GetLocation(pci, &segment, &bus, &device, &function)))
        return false;
    const uint32_t id = MmioRead32(PciConfigAddress(bus, device, function, PCI_ID_OFFSET));
    if (device == CHIPSET_SATA_SLOT.device && function == CHIPSET_SATA_SLOT.function && IsAmong(id, CHIPSET_SATA_IDS))
        return false;
    const uint16_t deviceClass = MmioRead16(PciConfigAddress(bus, device, function, PCI_SUB_CLASS_OFFSET));
    return deviceClass == CLASS_SATA || deviceClass == CLASS_NON_VOLATILE_MEMORY;
}

std::optional<PciSlot> FindChipsetRootPort() {
    const auto* chipset = LocateProtocol<CHIPSET_SATA_INFO_PROTOCOL>();
    const CHIPSET_SATA_RECORD* record = chipset != nullptr ? chipset->Record : nullptr;
    if (record == nullptr || record->RootPort >= std::size(ROOT_PORT_CONFIG_TABLE) ||
        !IsAmong(record->ChipsetId, CHIPSET_IDS))
        return std::nullopt;
    return ROOT_PORT_CONFIG_TABLE[record->RootPort];
}

uint8_t BusBehind(PciSlot bridge) {
    return MmioRead8(PciConfigAddress(0, bridge.device, bridge.function, PCI_SECONDARY_BUS_OFFSET));
}

struct Controller {
    bool isChipset;
    uint8_t bus;
    PciSlot slot;
};

Controller OwnController(const CPU_STORAGE_LAYOUT& layout) {
    if (layout.behindOwnSlot)
        return {false, BusBehind(layout.ownSlot), *layout.behindOwnSlot};
    return {false, 0, layout.ownSlot};
}

bool IsInIdeMode(EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL& root, const Controller& controller) {
    const auto [device, function] = controller.slot;
    const uint64_t address = EFI_PCI_ADDRESS(controller.bus, device, function, PCI_SUB_CLASS_OFFSET);
    uint8_t subClass = 0;
    root.Pci.Read(&root, EfiPciWidthUint8, address, 1, &subClass);
    return subClass == SUB_CLASS_IDE;
}

// Both masters come before both slaves.
size_t IdeEntry(size_t channel, size_t device) {
    const size_t position = channel * 2 + device;
    return position == 1 ? 2 : position == 2 ? 1 : position;
}

size_t OwnPortEntry(const CPU_STORAGE_LAYOUT& layout, uint32_t port) {
    const auto isFree = [](uint64_t lane) { return (MmioRead8(lane) & LANE_TAKEN_BITS) == 0; };
    const bool isM2 = isFree(layout.laneRegister) && port == layout.m2Port && isFree(SECOND_LANE_REGISTER);
    return isM2 ? M2_ENTRY : SOC_PORT_MAP[port] - 1;
}

void AddDrive(EFI_DISK_INFO_PROTOCOL& disk, const Controller& controller, const CPU_STORAGE_LAYOUT& layout,
              EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL& root) {
    uint32_t channel = 0;
    uint32_t device = 0;
    if (EFI_ERROR(disk.WhichIde(&disk, &channel, &device)) || channel >= std::size(CHIPSET_PORT_MAP))
        return;
    const size_t entry = IsInIdeMode(root, controller) ? IdeEntry(channel, device)
                         : controller.isChipset        ? CHIPSET_PORT_MAP[channel] - 1
                                                       : OwnPortEntry(layout, channel);
    if (entry < STORAGE_PORT_COUNT)
        DescribeDrive(entry, disk);
}

} // namespace

void BuildStoragePortTable() {
    for (size_t index = 0; index < STORAGE_PORT_COUNT; ++index)
        SetEntry(index, EngineText(STRING_NOT_AVAILABLE));

    const CPU_STORAGE_LAYOUT* layout = FindCpuLayout();
    auto* root = LocateProtocol<EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL>();
    if (layout == nullptr || root == nullptr)
        return;

    for (EFI_HANDLE handle : LocateHandles<EFI_DISK_INFO_PROTOCOL>()) {
        auto* disk = HandleProtocol<EFI_DISK_INFO_PROTOCOL>(handle);
        const EFI_DEVICE_PATH_PROTOCOL* path = DevicePathFromHandle(handle);
        const auto* firstNode = FindDevicePathNode<PCI_DEVICE_PATH>(path);
        if (disk == nullptr || firstNode == nullptr)
            continue;

        const PciSlot slot{firstNode->Device, firstNode->Function};
        if (slot == layout->ownSlot) {
            AddDrive(*disk, OwnController(*layout), *layout, *root);
        } else if (slot == layout->chipsetBridge && !IsNonChipsetStorageController(path)) {
            const std::optional<PciSlot> rootPort = FindChipsetRootPort();
            if (!rootPort)
                return;
            AddDrive(*disk, {true, BusBehind(*rootPort), CHIPSET_SATA_SLOT}, *layout, *root);
        }
    }
}

const std::u16string& GetStoragePortEntry(size_t index) {
    return gStoragePortTable[index];
}
