#include "tests/support/legacy_bios_double.h"

namespace host {
namespace {

LegacyBiosDouble gBios;

EFI_STATUS EFIAPI LegacyBoot(EFI_LEGACY_BIOS_PROTOCOL*, const EFI_DEVICE_PATH_PROTOCOL*, uint32_t, const void*) {
    Words& priorities = gBios.boots.emplace_back();
    for (const BBS_TABLE& device : gBios.table)
        priorities.push_back(device.BootPriority);
    return EFI_DEVICE_ERROR;
}

EFI_STATUS EFIAPI GetBbsInfo(EFI_LEGACY_BIOS_PROTOCOL*, uint16_t* hddCount, HDD_INFO** hddInfo, uint16_t* bbsCount,
                             BBS_TABLE** bbsTable) {
    std::tie(*hddCount, *hddInfo, *bbsCount, *bbsTable) =
        std::tuple(0, nullptr, gBios.table.size(), gBios.table.data());
    return EFI_SUCCESS;
}

EFI_LEGACY_BIOS_PROTOCOL gProtocol{.LegacyBoot = LegacyBoot, .GetBbsInfo = GetBbsInfo};

} // namespace

LegacyBiosDouble& InstallLegacyBiosDouble() {
    for (uint16_t port = 0; port < gBios.table.size(); ++port) {
        SATA_DEVICE_PATH node;
        node.HBAPortNumber = port;
        node.PortMultiplierPortNumber = node.Lun = 0;
        gBios.table[port] = {.BootPriority = BBS_UNPRIORITIZED_ENTRY,
                             .DeviceType = BBS_HARD_DISK,
                             .DeviceHandle = AddPciDevice(0x11, 0, {AsBytes(node)})};
    }
    InstallProtocolOnNewHandle(&gProtocol);
    return gBios;
}

Bytes LegacyOptionPath(BBS_DEVICE_KIND type) {
    BBS_BBS_DEVICE_PATH node;
    node.DeviceType = type;
    node.StatusFlag = 0;
    return MakePath({AsBytes(node)});
}

Bytes MakeLegacyGroup(BBS_DEVICE_KIND type, const Words& devices) {
    const auto length = static_cast<uint16_t>((1 + devices.size()) * sizeof(uint16_t));
    return Join({AsBytes(LEGACY_GROUP_HEADER{type, length}), BytesOf(devices)});
}

} // namespace host
