#include "core/boot/device_names.h"

#include "core/boot/boot_options.h"
#include "core/boot/drive_location.h"
#include "platform/device_paths.h"
#include "platform/text.h"
#include "platform/uefi/driver_model.h"
#include "platform/uefi/pci.h"
#include "tests/host/hardware.h"
#include "tests/support/post_fixture.h"

namespace host {
namespace {

Bytes Node(uint8_t type, uint8_t subType, const Bytes& data) {
    return Join({AsBytes(EFI_DEVICE_PATH_PROTOCOL{type, subType, static_cast<uint16_t>(4 + data.size())}), data});
}

const Bytes SATA_LINK = Node(MESSAGING_DEVICE_PATH, MSG_SATA_DP, Bytes(6));

std::string TextOf(const Bytes& path) {
    return ToUtf8(TextView(DevicePathToOptionText(reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(path.data()))));
}

TEST(DevicePathText, NamesEachNodeAndStaysBounded) {
    const Bytes pci = Node(1, 1, {2, 0x1F});
    EXPECT_EQ(TextOf(MakePath({Node(2, 1, Bytes(8)), pci, Node(3, 1, {1, 1, 0, 0})})), "PCI(1F|2)\\ATA(Sec,Sl)\\");
    EXPECT_EQ(TextOf(MakePath({AsBytes(PartitionNode(0x11)), Node(4, 4, ToBytes(AsBytes(u"\\a.efi")))})),
              "HD(Part1,Sig11111111-1111-1111-1111-111111111111)\\a.efi");
    EXPECT_EQ(TextOf(MakePath({Node(9, 8, {}), Bytes{1, 1, 2, 0}, pci})), "DevicePath(Type 9, SubType 8)");
    HARDDRIVE_DEVICE_PATH mbr = PartitionNode(0x22);
    mbr.SignatureType = SIGNATURE_TYPE_MBR;
    HARDDRIVE_DEVICE_PATH unknown = mbr;
    unknown.SignatureType = 7;
    EXPECT_EQ(TextOf(MakePath({AsBytes(mbr), AsBytes(unknown)})),
              "HD(Part1,Sig22222222)HD(Part1,MBRType=02,SigType=07)");
    EXPECT_EQ(
        TextOf(MakePath({Node(1, 2, {3}), Node(3, 2, {1, 0, 2, 0}), Node(3, 5, {4, 0}), Node(4, 2, {5, 0, 0, 0})})),
        "Pccard(Socket 3)\\SCSI(1,2)\\USB(4,0)\\CDROM(Entry5)\\");

    Bytes endless;
    for (int i = 0; i < 200; ++i)
        endless = Join({endless, pci});
    EXPECT_EQ(TextOf(MakePath({endless})).size(), 511U);
}

using DeviceNames = PostTest;

TEST_F(DeviceNames, LegacyDevicesAreNamedByTheirLastLink) {
    struct Case {
        uint8_t subType;
        Bytes data;
        uint16_t bbsIndex;
        std::string name;
    };
    const Case cases[] = {
        {MSG_ATAPI_DP, {1, 0, 0, 0}, 1, "Secondary Master"},
        {MSG_ATAPI_DP, {0, 1, 0, 0}, 2, "SATA 1"},
        {MSG_ATAPI_DP, {0, 0, 0, 0}, 0, "Primary Master"},
        {MSG_ATAPI_DP, {1, 1, 0, 0}, 99, "Secondary Slave"},
        {MSG_SCSI_DP, {3, 0, 4, 0}, 1, "SCSI 3 LUN 4"},
        {MSG_I2O_DP, {0x12, 0, 0, 0}, 1, "I20 (Tid: 12)"},
        {MSG_MAC_ADDR_DP, {0x52, 0x54, 0, 0x12, 0x34, 0x56}, 1, "Mac: 525400123456"},
        {MSG_USB_CLASS_DP, {0, 0, 0, 0, 8, 0, 0}, 1, "USB 8h - Mass Storage Device"},
        {MSG_USB_CLASS_DP, {0, 0, 0, 0, 5, 0, 0}, 1, "USB 5h - Physical Device"},
        {MSG_USB_CLASS_DP, {0, 0, 0, 0, 0xE, 0, 0}, 1, "USB eh - Class Device"},
        {MSG_NVME_NAMESPACE_DP, Bytes(12), 1, ""},
    };
    ShowPostScreen();
    HDD_INFO channel{};
    channel.IdentifyDrive[1][76] = 0x0004;
    for (const Case& each : cases) {
        const EFI_HANDLE device = AddDevice({SATA_LINK, Node(MESSAGING_DEVICE_PATH, each.subType, each.data)});
        EXPECT_EQ(ToUtf8(TextView(DeviceNameFromPath(device, each.bbsIndex, {&channel, 1}))), each.name);
    }
}

TEST_F(DeviceNames, AFullPathOptionShowsTheSizeOfItsWholeDisk) {
    const FileSystem& partition = AddPartitionedDisk(5, 0, SATA_LINK, 1);
    StoreGlobal(u"Boot0001", MakeLoadOption(u"System  ", DevicePathBytes(DevicePathFromHandle(partition.Handle()))));
    ShowPostScreen();
    EnumerateLoadOptions();
    EXPECT_EQ(ToUtf8(GetBootOptionName(gBootOptions[0])), "System (64MB) ");
}

struct Controller {
    uint8_t device;
    uint8_t function;
    uint8_t link;
    uint32_t id;
    uint32_t channel;
    uint8_t detectPin;
    std::string shown;
};

Controller gController;

// A disk whose driver calls it "Model X  ", behind `gController`.
void AddNamedDisk() {
    static EFI_PCI_IO_PROTOCOL pci{};
    pci.Pci.Read = [](auto*, auto, auto, size_t, void* id) EFIAPI {
        std::memcpy(id, &gController.id, sizeof(gController.id));
        return EFI_SUCCESS;
    };
    static EFI_DISK_INFO_PROTOCOL info{
        .WhichIde = [](EFI_DISK_INFO_PROTOCOL*, uint32_t* channel, uint32_t* device) EFIAPI {
            std::tie(*channel, *device) = std::pair(gController.channel, 0);
            return EFI_SUCCESS;
        }};
    static EFI_COMPONENT_NAME2_PROTOCOL names{.GetControllerName = [](EFI_COMPONENT_NAME2_PROTOCOL*, EFI_HANDLE,
                                                                      EFI_HANDLE child, const char*,
                                                                      const char16_t** name) EFIAPI {
        *name = child != nullptr ? u"Model X  " : u"Controller";
        return EFI_SUCCESS;
    }};
    EFI_HANDLE controller = AddPciDevice(gController.device, gController.function);
    EFI_HANDLE disk = GetWholeDiskHandle(AddPartitionedDisk(gController.device, gController.function,
                                                            Node(MESSAGING_DEVICE_PATH, gController.link, Bytes(6)), 1)
                                             .Handle());
    EFI_HANDLE driver = nullptr;
    InstallProtocol(&controller, &pci);
    InstallProtocol(&disk, &info);
    InstallProtocol(&driver, &names);
    void* unused = nullptr;
    gBS->OpenProtocol(controller, &pci.GUID, &unused, driver, controller, EFI_OPEN_PROTOCOL_BY_DRIVER);
    gBS->OpenProtocol(controller, &pci.GUID, &unused, driver, disk, EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER);
}

TEST_F(DeviceNames, AHardDriveOptionGetsItsConnectorAndModelOnce) {
    const Controller cases[] = {
        {0, 1, MSG_SATA_DP, 0x43B61022, 2, 0, "Option (SATA6G_5: Model X)"},
        {0, 1, MSG_SATA_DP, 0x43B61022, 8, 0, "Option (Model X)"},
        {0, 2, MSG_SATA_DP, 0x79011022, 3, 0, "Option (M.2: Model X)"},
        {0, 2, MSG_SATA_DP, 0x79011022, 3, 0x80, "Option (SATA6G_6: Model X)"},
        {0x14, 5, MSG_ATAPI_DP, 0, 1, 0, "Option (SATA6G_6: Model X)"},
        {0, 1, MSG_NVME_NAMESPACE_DP, 0x43B61022, 0, 0, "Option (Model X)"},
        {0x1E, 2, MSG_SATA_DP, 0x29228086, 0, 0, "Option (Model X)"},
    };
    AddOptionWithPath(1, MakePath({AsBytes(PartitionNode(1))}));
    for (const Controller& each : cases) {
        RunOneBoot([&] {
            gController = each;
            TestHardware().SetMemory(0xFED8161A, 1, each.detectPin);
            AddNamedDisk();
            StartDriver();
            EnumerateLoadOptions();
            RenameDriveBootOptions();
            RenameDriveBootOptions();
            EXPECT_EQ(ToUtf8(GetBootOptionName(gBootOptions[0])), each.shown);
        });
    }
}

} // namespace
} // namespace host
