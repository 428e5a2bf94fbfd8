// Device path nodes. The routines that walk and build paths are in platform/device_paths.h.
#pragma once

#include "platform/uefi/types.h"

struct [[gnu::packed]] EFI_DEVICE_PATH_PROTOCOL {
    static constexpr EFI_GUID GUID = "09576E91-6D3F-11D2-8E39-00A0C969723B"_guid;

    uint8_t Type;
    uint8_t SubType;
    uint16_t Length;
};
static_assert(sizeof(EFI_DEVICE_PATH_PROTOCOL) == 4);

inline constexpr uint8_t HARDWARE_DEVICE_PATH = 0x01;
inline constexpr uint8_t HW_PCI_DP = 0x01;
inline constexpr uint8_t HW_PCCARD_DP = 0x02;
inline constexpr uint8_t HW_MEMMAP_DP = 0x03;
inline constexpr uint8_t HW_VENDOR_DP = 0x04;
inline constexpr uint8_t HW_CONTROLLER_DP = 0x05;

inline constexpr uint8_t ACPI_DEVICE_PATH = 0x02;
inline constexpr uint8_t ACPI_DP = 0x01;
inline constexpr uint8_t ACPI_EXTENDED_DP = 0x02;

inline constexpr uint8_t MESSAGING_DEVICE_PATH = 0x03;
inline constexpr uint8_t MSG_ATAPI_DP = 0x01;
inline constexpr uint8_t MSG_SCSI_DP = 0x02;
inline constexpr uint8_t MSG_FIBRECHANNEL_DP = 0x03;
inline constexpr uint8_t MSG_1394_DP = 0x04;
inline constexpr uint8_t MSG_USB_DP = 0x05;
inline constexpr uint8_t MSG_I2O_DP = 0x06;
inline constexpr uint8_t MSG_INFINIBAND_DP = 0x09;
inline constexpr uint8_t MSG_VENDOR_DP = 0x0A;
inline constexpr uint8_t MSG_MAC_ADDR_DP = 0x0B;
inline constexpr uint8_t MSG_IPV4_DP = 0x0C;
inline constexpr uint8_t MSG_IPV6_DP = 0x0D;
inline constexpr uint8_t MSG_UART_DP = 0x0E;
inline constexpr uint8_t MSG_USB_CLASS_DP = 0x0F;
inline constexpr uint8_t MSG_USB_WWID_DP = 0x10;
inline constexpr uint8_t MSG_DEVICE_LOGICAL_UNIT_DP = 0x11;
inline constexpr uint8_t MSG_SATA_DP = 0x12;
inline constexpr uint8_t MSG_NVME_NAMESPACE_DP = 0x17;

inline constexpr uint8_t MEDIA_DEVICE_PATH = 0x04;
inline constexpr uint8_t MEDIA_HARDDRIVE_DP = 0x01;
inline constexpr uint8_t MEDIA_CDROM_DP = 0x02;
inline constexpr uint8_t MEDIA_VENDOR_DP = 0x03;
inline constexpr uint8_t MEDIA_FILEPATH_DP = 0x04;
inline constexpr uint8_t MEDIA_PROTOCOL_DP = 0x05;
inline constexpr uint8_t MEDIA_PIWG_FW_FILE_DP = 0x06;
inline constexpr uint8_t MEDIA_PIWG_FW_VOL_DP = 0x07;

inline constexpr uint8_t BBS_DEVICE_PATH = 0x05;
inline constexpr uint8_t BBS_BBS_DP = 0x01;

inline constexpr uint8_t END_DEVICE_PATH_TYPE = 0x7F;
inline constexpr uint8_t END_INSTANCE_DEVICE_PATH_SUBTYPE = 0x01;
inline constexpr uint8_t END_ENTIRE_DEVICE_PATH_SUBTYPE = 0xFF;

// The base of a node record: its header starts out filled in, and `NodeAs<Node>` knows what to match.
template <typename Node, uint8_t NodeType, uint8_t NodeSubType>
struct [[gnu::packed]] DevicePathNode : EFI_DEVICE_PATH_PROTOCOL {
    static constexpr uint8_t TYPE = NodeType;
    static constexpr uint8_t SUB_TYPE = NodeSubType;

    constexpr DevicePathNode() : EFI_DEVICE_PATH_PROTOCOL{NodeType, NodeSubType, sizeof(Node)} {}
};

#pragma pack(push, 1)

struct PCI_DEVICE_PATH : DevicePathNode<PCI_DEVICE_PATH, HARDWARE_DEVICE_PATH, HW_PCI_DP> {
    uint8_t Function;
    uint8_t Device;
};
static_assert(sizeof(PCI_DEVICE_PATH) == 6);

struct VENDOR_DEVICE_PATH : DevicePathNode<VENDOR_DEVICE_PATH, HARDWARE_DEVICE_PATH, HW_VENDOR_DP> {
    EFI_GUID Guid;
};
static_assert(sizeof(VENDOR_DEVICE_PATH) == 20);

struct ACPI_HID_DEVICE_PATH : DevicePathNode<ACPI_HID_DEVICE_PATH, ACPI_DEVICE_PATH, ACPI_DP> {
    uint32_t HID;
    uint32_t UID;
};
static_assert(sizeof(ACPI_HID_DEVICE_PATH) == 12);

inline constexpr uint32_t ACPI_HID_PCI_ROOT = 0x0A0341D0;

struct ATAPI_DEVICE_PATH : DevicePathNode<ATAPI_DEVICE_PATH, MESSAGING_DEVICE_PATH, MSG_ATAPI_DP> {
    uint8_t PrimarySecondary;
    uint8_t SlaveMaster;
    uint16_t Lun;
};
static_assert(sizeof(ATAPI_DEVICE_PATH) == 8);

struct SCSI_DEVICE_PATH : DevicePathNode<SCSI_DEVICE_PATH, MESSAGING_DEVICE_PATH, MSG_SCSI_DP> {
    uint16_t Pun;
    uint16_t Lun;
};
static_assert(sizeof(SCSI_DEVICE_PATH) == 8);

struct USB_DEVICE_PATH : DevicePathNode<USB_DEVICE_PATH, MESSAGING_DEVICE_PATH, MSG_USB_DP> {
    uint8_t ParentPortNumber;
    uint8_t InterfaceNumber;
};
static_assert(sizeof(USB_DEVICE_PATH) == 6);

struct USB_CLASS_DEVICE_PATH : DevicePathNode<USB_CLASS_DEVICE_PATH, MESSAGING_DEVICE_PATH, MSG_USB_CLASS_DP> {
    uint16_t VendorId;
    uint16_t ProductId;
    uint8_t DeviceClass;
    uint8_t DeviceSubClass;
    uint8_t DeviceProtocol;
};
static_assert(sizeof(USB_CLASS_DEVICE_PATH) == 11);

// The end of the serial number follows, in UTF-16.
struct USB_WWID_DEVICE_PATH : DevicePathNode<USB_WWID_DEVICE_PATH, MESSAGING_DEVICE_PATH, MSG_USB_WWID_DP> {
    uint16_t InterfaceNumber;
    uint16_t VendorId;
    uint16_t ProductId;
};
static_assert(sizeof(USB_WWID_DEVICE_PATH) == 10);

struct MAC_ADDR_DEVICE_PATH : DevicePathNode<MAC_ADDR_DEVICE_PATH, MESSAGING_DEVICE_PATH, MSG_MAC_ADDR_DP> {
    uint8_t MacAddress[32];
    uint8_t IfType;
};
static_assert(sizeof(MAC_ADDR_DEVICE_PATH) == 37);

struct SATA_DEVICE_PATH : DevicePathNode<SATA_DEVICE_PATH, MESSAGING_DEVICE_PATH, MSG_SATA_DP> {
    uint16_t HBAPortNumber;
    uint16_t PortMultiplierPortNumber;
    uint16_t Lun;
};
static_assert(sizeof(SATA_DEVICE_PATH) == 10);

struct NVME_NAMESPACE_DEVICE_PATH
    : DevicePathNode<NVME_NAMESPACE_DEVICE_PATH, MESSAGING_DEVICE_PATH, MSG_NVME_NAMESPACE_DP> {
    uint32_t NamespaceId;
    uint64_t NamespaceUuid;
};
static_assert(sizeof(NVME_NAMESPACE_DEVICE_PATH) == 16);

struct HARDDRIVE_DEVICE_PATH : DevicePathNode<HARDDRIVE_DEVICE_PATH, MEDIA_DEVICE_PATH, MEDIA_HARDDRIVE_DP> {
    uint32_t PartitionNumber;
    uint64_t PartitionStart;
    uint64_t PartitionSize;
    uint8_t Signature[16];
    uint8_t MBRType;
    uint8_t SignatureType;
};
static_assert(sizeof(HARDDRIVE_DEVICE_PATH) == 42);

inline constexpr uint8_t SIGNATURE_TYPE_MBR = 1;
inline constexpr uint8_t SIGNATURE_TYPE_GUID = 2;

struct CDROM_DEVICE_PATH : DevicePathNode<CDROM_DEVICE_PATH, MEDIA_DEVICE_PATH, MEDIA_CDROM_DP> {
    uint32_t BootEntry;
    uint64_t PartitionStart;
    uint64_t PartitionSize;
};
static_assert(sizeof(CDROM_DEVICE_PATH) == 24);

// The path name follows, in UTF-16 with its terminator.
struct FILEPATH_DEVICE_PATH : DevicePathNode<FILEPATH_DEVICE_PATH, MEDIA_DEVICE_PATH, MEDIA_FILEPATH_DP> {};

struct MEDIA_FW_VOL_FILEPATH_DEVICE_PATH
    : DevicePathNode<MEDIA_FW_VOL_FILEPATH_DEVICE_PATH, MEDIA_DEVICE_PATH, MEDIA_PIWG_FW_FILE_DP> {
    EFI_GUID FvFileName;
};
static_assert(sizeof(MEDIA_FW_VOL_FILEPATH_DEVICE_PATH) == 20);

// A description follows, in ASCII with its terminator.
struct BBS_BBS_DEVICE_PATH : DevicePathNode<BBS_BBS_DEVICE_PATH, BBS_DEVICE_PATH, BBS_BBS_DP> {
    uint16_t DeviceType;
    uint16_t StatusFlag;
};
static_assert(sizeof(BBS_BBS_DEVICE_PATH) == 8);

#pragma pack(pop)

inline constexpr EFI_DEVICE_PATH_PROTOCOL END_DEVICE_PATH_NODE{END_DEVICE_PATH_TYPE, END_ENTIRE_DEVICE_PATH_SUBTYPE,
                                                               sizeof(EFI_DEVICE_PATH_PROTOCOL)};

struct EFI_DEVICE_PATH_TO_TEXT_PROTOCOL {
    static constexpr EFI_GUID GUID = "8B843E20-8132-4852-90CC-551A4E4A7F1C"_guid;

    char16_t*(EFIAPI* ConvertDeviceNodeToText)(const EFI_DEVICE_PATH_PROTOCOL*, BOOLEAN displayOnly, BOOLEAN shortcuts);
    char16_t*(EFIAPI* ConvertDevicePathToText)(const EFI_DEVICE_PATH_PROTOCOL*, BOOLEAN displayOnly, BOOLEAN shortcuts);
};

struct EFI_DEVICE_PATH_FROM_TEXT_PROTOCOL {
    static constexpr EFI_GUID GUID = "05C99A21-C70F-4AD2-8A5F-35DF3343F51E"_guid;

    EFI_DEVICE_PATH_PROTOCOL*(EFIAPI* ConvertTextToDeviceNode)(const char16_t* text);
    EFI_DEVICE_PATH_PROTOCOL*(EFIAPI* ConvertTextToDevicePath)(const char16_t* text);
};
