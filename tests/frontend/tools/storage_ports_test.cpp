/*
 * Checks how the storage port table turns SATA drives into connector lines. AddDrive puts a fake
 * drive under a PCI device, with a SATA node in its path and a disk info protocol that answers
 * from the drive's own words. OccupiedPorts rebuilds the table and returns only the connectors in
 * use, so a test can change a drive, a register or the chipset record and ask again. The firmware
 * finds the fakes through installed protocols, so they have to stay at the same address while a
 * test runs.
 */
#include "frontend/board_info/storage_ports.h"

#include <gmock/gmock.h>

#include <deque>
#include <regex>

#include "board/storage/chipset_sata.h"
#include "platform/protocols/chipset_info.h"
#include "platform/protocols/setup_services.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/pci.h"
#include "platform/uefi/storage.h"
#include "tests/host/firmware.h"
#include "tests/host/hardware.h"
#include "tests/support/driver_strings.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Derives from the protocol so that the callbacks can cast self back to the drive that was asked.
struct Drive : EFI_DISK_INFO_PROTOCOL {
    uint32_t channel = 0;
    uint16_t words[256]{};
};

EFI_STATUS EFIAPI Identify(EFI_DISK_INFO_PROTOCOL* self, void* data, uint32_t* size) {
    std::memcpy(data, static_cast<Drive*>(self)->words, *size);
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI WhichIde(EFI_DISK_INFO_PROTOCOL* self, uint32_t* channel, uint32_t* device) {
    *channel = static_cast<Drive*>(self)->channel;
    *device = 0;
    return EFI_SUCCESS;
}

// PCI configuration address whose read returns subclass 1 (IDE). Reads of other addresses return 6
// (SATA).
uint64_t gIdeModeAddress = 0;

EFI_STATUS EFIAPI ReadSubClass(EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL*, EFI_PCI_WIDTH, uint64_t address, size_t, void* byte) {
    *static_cast<uint8_t*>(byte) = address == gIdeModeAddress ? 1 : 6;
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI LocateOnBus5(EFI_PCI_IO_PROTOCOL*, size_t*, size_t* bus, size_t* device, size_t* function) {
    std::tie(*bus, *device, *function) = std::tuple(5, 0, 0);
    return EFI_SUCCESS;
}

class StoragePorts : public testing::Test {
protected:
    StoragePorts() {
        InstallProtocolOnNewHandle(&m_root);
        board::InstallChipsetSata();
        host::PublishDriverStrings();
    }

    // A terabyte disk whose model is "DISK".
    Drive& AddDrive(uint8_t device, uint8_t function, uint16_t channel) {
        Drive& drive = m_drives.emplace_back(Drive{{.Identify = Identify, .WhichIde = WhichIde}, channel});
        // Words 27 to 46 hold the model, padded with spaces. Each word carries its first character
        // in the high byte, hence 'D' << 8 | 'I'.
        std::fill_n(&drive.words[27], 20, 0x2020);
        drive.words[27] = 'D' << 8 | 'I';
        drive.words[28] = 'S' << 8 | 'K';
        // Bit 10 announces 48-bit addressing, so the size comes from word 100 on: 0x74706DB0 is
        // 1953525168 sectors, which at 512 bytes make 1000.2GB.
        drive.words[83] = 0x0400;
        std::tie(drive.words[100], drive.words[101]) = std::tuple(0x6DB0, 0x7470);
        EFI_HANDLE handle = host::AddPciDevice(device, function, {AsBytes(SATA_DEVICE_PATH{{}, channel})});
        InstallProtocol<EFI_DISK_INFO_PROTOCOL>(&handle, &drive);
        return drive;
    }

    static std::vector<std::string> OccupiedPorts() {
        BuildStoragePortTable();
        std::vector<std::string> entries;
        for (size_t index = 0; index < STORAGE_PORT_COUNT; ++index) {
            const std::string entry = host::ToUtf8(GetStoragePortEntry(index));
            // The colour code stands before N/A, so the raw entry can be tested by its ending; the
            // codes are stripped only from what is kept.
            if (!entry.ends_with("N/A"))
                entries.push_back(std::regex_replace(entry, std::regex("\x1B\\[;\\d+;m"), ""));
        }
        return entries;
    }

    EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL m_root{.Pci = {.Read = ReadSubClass}};
    // A deque, because adding a drive must not move the earlier ones: their addresses are
    // installed as protocols and tests hold references to them.
    std::deque<Drive> m_drives;
};

TEST_F(StoragePorts, ChipsetDrivesAreMappedAndDescribed) {
    AddDrive(1, 3, 2);
    AddDrive(1, 3, 0).words[0] = 0x8580;
    Drive& small = AddDrive(1, 3, 1);
    // Without 48-bit support the count is in words 60 and 61: 0x01000000 sectors are 8589934592
    // bytes, shown as 8.5GB because the size is cut, not rounded.
    std::tie(small.words[83], small.words[61]) = std::tuple(0, 0x100);
    Drive& longSectors = AddDrive(1, 3, 4);
    // Word 106 marks word 117 as valid: 2048 words make 4096-byte sectors, so the same count gives
    // 8001.6GB.
    std::tie(longSectors.words[106], longSectors.words[117]) = std::tuple(0x5000, 2048);
    AddDrive(1, 3, 7);
    AddDrive(1, 3, 8);
    // Lines follow the connectors, not the order of adding: channel 4 is SATA6G_3 and channel 2 is
    // SATA6G_5. Six drives give four lines, as channels 7 and 8 have no connector here.
    EXPECT_THAT(OccupiedPorts(), ElementsAre("SATA6G_1: DISK ATAPI", "SATA6G_2: DISK (8.5GB)",
                                             "SATA6G_3: DISK (8001.6GB)", "SATA6G_5: DISK (1000.2GB)"));
    EXPECT_EQ(GetStoragePortEntry(6), u"\x1B[;37;mM.2: \x1B[;45;mN/A");
}

// Below a gigabyte the size moves to the next smaller unit, so that a drive with sectors never reads 0.
TEST_F(StoragePorts, SmallDrivesShowTheirSizeInTheUnitThatFits) {
    // Units are decimal: 1953125 sectors of 512 bytes are exactly 1000000000 bytes, and one sector
    // less is cut to 999.9MB.
    const std::pair<uint32_t, const char*> cases[] = {
        {1953125, "DISK (1.0GB)"}, {1953124, "DISK (999.9MB)"}, {131072, "DISK (67.1MB)"},
        {2, "DISK (1.0KB)"},       {1, "DISK (0.5KB)"},         {0, "DISK (0.0GB)"},
    };
    Drive& drive = AddDrive(1, 3, 0);
    drive.words[83] = 0;
    for (const auto& [sectors, shown] : cases) {
        std::memcpy(&drive.words[60], &sectors, sizeof(sectors));
        EXPECT_THAT(OccupiedPorts(), ElementsAre(std::string("SATA6G_1: ") + shown)) << sectors << " sectors";
    }
}

TEST_F(StoragePorts, IdeModeAndTheLaneSignalsChangeTheConnector) {
    AddDrive(1, 3, 2);
    AddDrive(8, 1, 3);
    EXPECT_THAT(OccupiedPorts(), ElementsAre("SATA6G_5: DISK (1000.2GB)", "M.2: DISK (1000.2GB)"));

    // The SATA node in the path still says 2 while WhichIde now answers 1, so the two sources
    // disagree from here on.
    m_drives.front().channel = 1;
    gIdeModeAddress = EFI_PCI_ADDRESS(0x30, 0, 1, 0x0A);
    host::TestHardware().SetMemory(0xFED816D2, 1, 1);
    EXPECT_THAT(OccupiedPorts(), ElementsAre("SATA6G_2: DISK (1000.2GB)", "SATA6G_6: DISK (1000.2GB)"));
}

TEST_F(StoragePorts, AddInControllersAndUnknownRootPortsListNothing) {
    AddDrive(1, 3, 0);
    EFI_PCI_IO_PROTOCOL controller{.GetLocation = LocateOnBus5};
    EFI_HANDLE handle = host::AddPciDevice(1, 3);
    InstallProtocol(&handle, &controller);
    // Each bus takes 1 MB of configuration space, so this is register 0x0A of bus 5, where
    // LocateOnBus5 places the controller. Class 0x0108 is a storage controller and hides the
    // drive; 0x0604 below is a PCI bridge and lets it show.
    host::TestHardware().SetMemory(0xF850000A, 2, 0x0108);
    EXPECT_THAT(OccupiedPorts(), IsEmpty());

    host::TestHardware().SetMemory(0xF850000A, 2, 0x0604);
    EXPECT_EQ(OccupiedPorts().size(), 1U);
    const CHIPSET_SATA_RECORD beyondTheTable{.RootPort = 20, .ChipsetId = 0x43B11022};
    LocateProtocol<CHIPSET_SATA_INFO_PROTOCOL>()->Record = &beyondTheTable;
    EXPECT_THAT(OccupiedPorts(), IsEmpty());
}

TEST_F(StoragePorts, TheReferenceBoardWiresTheMachinesDrivesToItsConnectors) {
    // The same channel 2 is SATA6G_5 behind device 1, function 3, but SATA6G_3 here, and only once
    // the setup-enter protocol is installed.
    AddDrive(31, 2, 2);
    EXPECT_THAT(OccupiedPorts(), IsEmpty());
    InstallProtocolOnNewHandle<void>(nullptr, SETUP_ENTER_GUID);
    EXPECT_THAT(OccupiedPorts(), ElementsAre("SATA6G_3: DISK (1000.2GB)"));
}

} // namespace
