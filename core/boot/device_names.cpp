#include "core/boot/device_names.h"

#include "core/boot/boot_options.h"
#include "core/strings/hii_strings.h"
#include "platform/device_paths.h"
#include "platform/format.h"
#include "platform/protocol.h"
#include "platform/text.h"
#include "platform/uefi/storage.h"
#include "resources/strings/post.h"

namespace {

constexpr uint8_t MSG_ISCSI_DP = 0x13;
constexpr uint8_t USB_CLASS_PHYSICAL = 5;
constexpr uint8_t USB_CLASS_MASS_STORAGE = 8;

// A node may be shorter than its kind demands; what it lacks reads as 0.
template <typename T>
T Field(const EFI_DEVICE_PATH_PROTOCOL& node, size_t offset) {
    return ReadAt<T>(DevicePathNodeBytes(node), offset).value_or(T{});
}

const EFI_BLOCK_IO_MEDIA* MediaOf(EFI_HANDLE handle) {
    const auto* blockIo = HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(handle);
    return blockIo != nullptr ? blockIo->Media : nullptr;
}

bool IsDriveNode(const EFI_DEVICE_PATH_PROTOCOL& node) {
    if (node.Type == MESSAGING_DEVICE_PATH) {
        return node.SubType == MSG_ATAPI_DP || node.SubType == MSG_USB_DP || node.SubType == MSG_SATA_DP;
    }
    return NodeAs<LEGACY_DRIVE_DEVICE_PATH>(&node) != nullptr;
}

PoolString FormatDriveSizeSuffix(const EFI_DEVICE_PATH_PROTOCOL* path) {
    constexpr uint32_t UNKNOWN_BLOCK_SIZE = 0xFFFF;
    const EFI_BLOCK_IO_MEDIA* media = MediaOf(GetWholeDiskHandle(FindHandleOnPath(EFI_BLOCK_IO_PROTOCOL::GUID, path)));
    if (media == nullptr || !media->MediaPresent || media->BlockSize == UNKNOWN_BLOCK_SIZE) {
        return nullptr;
    }
    return FormatToPool(u" (%dMB) ", media->BlockSize * (media->LastBlock + 1) >> 20);
}

template <typename... Arguments>
PoolString FormatDeviceName(EFI_STRING_ID id, const Arguments&... arguments) {
    const PoolString format = GetEngineString(id);
    char16_t name[LEGACY_DEVICE_NAME_LENGTH + 1];
    return format ? DuplicateText(Format(name, format.get(), arguments...)) : nullptr;
}

// BBS indexes from 1 on are the master and the slave of each IDE channel in turn.
bool IsSerialAtaDrive(uint16_t bbsIndex, std::span<const HDD_INFO> channels) {
    constexpr size_t SATA_CAPABILITIES_WORD = 76;
    constexpr uint16_t SATA_SPEEDS = 0x0006;
    const size_t drive = size_t{bbsIndex} - 1;
    if (drive / 2 >= channels.size()) {
        return false;
    }
    const uint16_t capabilities = channels[drive / 2].IdentifyDrive[drive % 2][SATA_CAPABILITIES_WORD];
    return capabilities != UINT16_MAX && (capabilities & SATA_SPEEDS) != 0;
}

PoolString NameAtaDrive(const EFI_DEVICE_PATH_PROTOCOL& node, bool serial) {
    constexpr EFI_STRING_ID PLACES[] = {STRING_DEVICE_PRIMARY_MASTER, STRING_DEVICE_PRIMARY_SLAVE,
                                        STRING_DEVICE_SECONDARY_MASTER, STRING_DEVICE_SECONDARY_SLAVE};
    const size_t place = 2 * Field<uint8_t>(node, 4) + Field<uint8_t>(node, 5);
    if (serial) {
        return FormatDeviceName(STRING_DEVICE_SATA_IN_IDE_MODE, place);
    }
    return place < std::size(PLACES) ? FormatDeviceName(PLACES[place]) : nullptr;
}

PoolString NameNetworkCard(const EFI_DEVICE_PATH_PROTOCOL& node) {
    const auto mac = Field<std::array<uint8_t, 6>>(node, 4);
    char text[2 * mac.size() + 1];
    return FormatDeviceName(STRING_DEVICE_MAC,
                            Format(text, "%02X%02X%02X%02X%02X%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]));
}

PoolString NameUsbClass(uint8_t deviceClass) {
    switch (deviceClass) {
    case USB_CLASS_PHYSICAL:
        return FormatDeviceName(STRING_DEVICE_USB_PHYSICAL, deviceClass);
    case USB_CLASS_MASS_STORAGE:
        return FormatDeviceName(STRING_DEVICE_USB_STORAGE, deviceClass);
    default:
        return FormatDeviceName(STRING_DEVICE_USB_CLASS, deviceClass);
    }
}

// The kinds of node that are named by a text and at most two of their fields.
struct NodeName {
    struct Number {
        uint8_t offset = 0;
        uint8_t size = 0;
    };

    uint8_t subType;
    EFI_STRING_ID format;
    Number first{};
    Number second{};
};

constexpr NodeName NODE_NAMES[] = {
    {MSG_SCSI_DP, STRING_DEVICE_SCSI, {4, 2}, {6, 2}},                   // target, LUN
    {MSG_FIBRECHANNEL_DP, STRING_DEVICE_FIBRE_CHANNEL, {8, 8}, {16, 8}}, // world-wide name, LUN
    {MSG_1394_DP, STRING_DEVICE_1394},
    {MSG_USB_DP, STRING_DEVICE_USB, {4, 1}},                // parent port
    {MSG_I2O_DP, STRING_DEVICE_I2O, {4, 4}},                // target id
    {MSG_INFINIBAND_DP, STRING_DEVICE_INFINIBAND, {40, 8}}, // device id
    {MSG_VENDOR_DP, STRING_DEVICE_VENDOR},
    {MSG_IPV4_DP, STRING_DEVICE_IPV4, {12, 2}},                       // local port
    {MSG_IPV6_DP, STRING_DEVICE_IPV6, {36, 2}},                       // local port
    {MSG_UART_DP, STRING_DEVICE_UART, {8, 8}},                        // baud rate
    {MSG_DEVICE_LOGICAL_UNIT_DP, STRING_DEVICE_LOGICAL_UNIT, {4, 1}}, // LUN
    {MSG_SATA_DP, STRING_DEVICE_SATA, {4, 2}},                        // port
    {MSG_ISCSI_DP, STRING_DEVICE_ISCSI, {8, 8}},                      // LUN
};

PoolString NameFromTable(const EFI_DEVICE_PATH_PROTOCOL& node) {
    const auto read = [&node](NodeName::Number number) {
        ByteReader reader(DevicePathNodeBytes(node));
        reader.Skip(number.offset);
        return LoadLittleEndian(reader.Bytes(number.size));
    };
    for (const NodeName& name : NODE_NAMES) {
        if (name.subType == node.SubType) {
            return FormatDeviceName(name.format, read(name.first), read(name.second));
        }
    }
    return nullptr;
}

constexpr uint16_t Kind(uint8_t type, uint8_t subType) {
    return static_cast<uint16_t>(type << 8 | subType);
}

size_t FormatPartition(std::span<char16_t> text, const HARDDRIVE_DEVICE_PATH& drive) {
    const uint32_t number = drive.PartitionNumber;
    switch (drive.SignatureType) {
    case SIGNATURE_TYPE_MBR:
        return Format(text, u"HD(Part%d,Sig%08X)", number, *ReadAt<uint32_t>(drive.Signature)).size();
    case SIGNATURE_TYPE_GUID:
        return Format(text, u"HD(Part%d,Sig%g)", number, *ReadAt<EFI_GUID>(drive.Signature)).size();
    default:
        return Format(text, u"HD(Part%d,MBRType=%02x,SigType=%02x)", number, drive.MBRType, drive.SignatureType).size();
    }
}

size_t FormatFilePath(std::span<char16_t> text, const EFI_DEVICE_PATH_PROTOCOL& node) {
    ByteReader reader(DevicePathNodeBytes(node).subspan(sizeof(node)));
    size_t length = 0;
    while (length + 1 < text.size() && (text[length] = reader.U16()) != 0) {
        ++length;
    }
    text[length] = 0;
    return length;
}

// Writes as much of the node's text as fits and returns how much that was.
size_t FormatNode(std::span<char16_t> text, const EFI_DEVICE_PATH_PROTOCOL& node) {
    const auto put = [text](std::u16string_view format, const auto&... arguments) {
        return Format(text, format, arguments...).size();
    };
    const auto byte4 = Field<uint8_t>(node, 4);
    const auto byte5 = Field<uint8_t>(node, 5);
    const auto vendor = Field<EFI_GUID>(node, 4);
    switch (Kind(node.Type, node.SubType)) {
    case Kind(HARDWARE_DEVICE_PATH, HW_PCI_DP):
        return put(u"PCI(%X|%X)\\", byte5, byte4);
    case Kind(HARDWARE_DEVICE_PATH, HW_PCCARD_DP):
        return put(u"Pccard(Socket %x)\\", byte4);
    case Kind(HARDWARE_DEVICE_PATH, HW_VENDOR_DP):
        return put(u"VenHw(%g)\\", vendor);
    case Kind(MESSAGING_DEVICE_PATH, MSG_ATAPI_DP):
        return put(u"ATA(%s,%s)\\", byte4 != 0 ? u"Sec" : u"Pri", byte5 != 0 ? u"Sl" : u"Ma");
    case Kind(MESSAGING_DEVICE_PATH, MSG_SCSI_DP):
        return put(u"SCSI(%x,%x)\\", Field<uint16_t>(node, 4), Field<uint16_t>(node, 6));
    case Kind(MESSAGING_DEVICE_PATH, MSG_USB_DP):
        return put(u"USB(%x,%x)\\", byte4, byte5);
    case Kind(MESSAGING_DEVICE_PATH, MSG_VENDOR_DP):
        return put(u"VenMsg(%g)\\", vendor);
    case Kind(MEDIA_DEVICE_PATH, MEDIA_HARDDRIVE_DP):
        return FormatPartition(text, Field<HARDDRIVE_DEVICE_PATH>(node, 0));
    case Kind(MEDIA_DEVICE_PATH, MEDIA_CDROM_DP):
        return put(u"CDROM(Entry%x)\\", Field<uint32_t>(node, 4));
    case Kind(MEDIA_DEVICE_PATH, MEDIA_VENDOR_DP):
        return put(u"VenMedia(%g)\\", vendor);
    case Kind(MEDIA_DEVICE_PATH, MEDIA_FILEPATH_DP):
        return FormatFilePath(text, node);
    default:
        break;
    }
    if (node.Type == ACPI_DEVICE_PATH || node.Type == END_DEVICE_PATH_TYPE) {
        return 0;
    }
    return node.Type == UINT8_MAX ? put(u"|") : put(u"DevicePath(Type %x, SubType %x)", node.Type, node.SubType);
}

} // namespace

PoolString GetDriveSizeSuffix(const EFI_DEVICE_PATH_PROTOCOL* path) {
    for (const EFI_DEVICE_PATH_PROTOCOL& node : DevicePathNodes(path)) {
        if (IsDriveNode(node)) {
            return FormatDriveSizeSuffix(path);
        }
    }
    return nullptr;
}

EFI_HANDLE GetWholeDiskHandle(EFI_HANDLE blockIoHandle) {
    const EFI_BLOCK_IO_MEDIA* media = MediaOf(blockIoHandle);
    if (media == nullptr || !media->LogicalPartition) {
        return blockIoHandle;
    }
    const PoolDevicePath path = DuplicateDevicePath(DevicePathFromHandle(blockIoHandle));
    while (path && DropLastDevicePathNode(path.get())) {
        const EFI_HANDLE parent = FindHandleOnPath(EFI_BLOCK_IO_PROTOCOL::GUID, path.get());
        media = MediaOf(parent);
        if (media != nullptr && !media->LogicalPartition) {
            return parent;
        }
    }
    return blockIoHandle;
}

const EFI_DEVICE_PATH_PROTOCOL* LastMessagingNode(const EFI_DEVICE_PATH_PROTOCOL* path) {
    const EFI_DEVICE_PATH_PROTOCOL* last = nullptr;
    for (const EFI_DEVICE_PATH_PROTOCOL& node : DevicePathNodes(path)) {
        if (node.Type == MESSAGING_DEVICE_PATH) {
            last = &node;
        }
    }
    return last;
}

PoolString DeviceNameFromPath(EFI_HANDLE device, uint16_t bbsIndex, std::span<const HDD_INFO> channels) {
    const EFI_DEVICE_PATH_PROTOCOL* node = LastMessagingNode(DevicePathFromHandle(device));
    if (node == nullptr) {
        return nullptr;
    }
    switch (node->SubType) {
    case MSG_ATAPI_DP:
        return NameAtaDrive(*node, IsSerialAtaDrive(bbsIndex, channels));
    case MSG_MAC_ADDR_DP:
        return NameNetworkCard(*node);
    case MSG_USB_CLASS_DP:
        return NameUsbClass(Field<USB_CLASS_DEVICE_PATH>(*node, 0).DeviceClass);
    default:
        return NameFromTable(*node);
    }
}

PoolString DevicePathToOptionText(const EFI_DEVICE_PATH_PROTOCOL* path) {
    if (path == nullptr) {
        return nullptr;
    }
    std::array<char16_t, 512> text{};
    size_t length = 0;
    for (; path->Length >= sizeof(*path); path = NextDevicePathNode(path)) {
        length += FormatNode(std::span(text).subspan(length), *path);
        // Early firmware also ended a path with the type's top bit set.
        if ((path->Type & END_DEVICE_PATH_TYPE) == END_DEVICE_PATH_TYPE &&
            path->SubType == END_ENTIRE_DEVICE_PATH_SUBTYPE) {
            break;
        }
    }
    return DuplicateText(std::u16string_view(text.data(), length));
}
