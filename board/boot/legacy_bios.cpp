/*
 * Keeps a table of the drives and offers it through the legacy BIOS protocol. InstallLegacyBios
 * rebuilds gTable and gNames, which share one index per drive, then merges the new indexes into
 * the stored order. A caller gets a pointer to gTable itself from GetBbsInfo, so priorities
 * written there are what LegacyBoot reads. That pointer holds only until the next rebuild.
 */
#include "board/boot/legacy_bios.h"

#include <array>

#include "board/hardware/register_map.h"
#include "platform/debug.h"
#include "platform/text.h"
#include "platform/variables.h"

namespace board {
namespace {

constexpr LegacyDeviceKind KINDS[] = {{BBS_HARD_DISK, u"Hard Drive"}, {BBS_CDROM, u"CD/DVD Drive"}};

// Bounds gNames and the placed flags, and lets an index fit in the low byte of a stored entry.
constexpr size_t MOST_DRIVES = 32;

// Where the drives' names appear in the first megabyte.
constexpr uint16_t NAME_SEGMENT = 0xD000;
constexpr size_t NAME_SIZE = 32;

std::array<std::array<char, NAME_SIZE>, MOST_DRIVES> gNames;
std::vector<BBS_TABLE> gTable;

EFI_STATUS EFIAPI GetBbsInfo(EFI_LEGACY_BIOS_PROTOCOL*, uint16_t* hddCount, HDD_INFO** hddInfo, uint16_t* bbsCount,
                             BBS_TABLE** bbsTable) {
    *hddCount = 0; // the board has no IDE channels
    *hddInfo = nullptr;
    *bbsCount = static_cast<uint16_t>(gTable.size());
    *bbsTable = gTable.data();
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI LegacyBoot(EFI_LEGACY_BIOS_PROTOCOL*, const EFI_DEVICE_PATH_PROTOCOL*, uint32_t, const void*) {
    for (size_t index = 0; index < gTable.size(); ++index) {
        const uint16_t priority = gTable[index].BootPriority;
        if (priority < BBS_DO_NOT_BOOT_FROM)
            DebugPrint("Board: legacy boot, priority %d: device %d \"%a\"\n", priority, index, gNames[index].data());
    }
    return EFI_UNSUPPORTED;
}

EFI_LEGACY_BIOS_PROTOCOL gProtocol{.LegacyBoot = LegacyBoot, .GetBbsInfo = GetBbsInfo};

void AddToTable(const Drive& drive) {
    // The size before the insertion is the new drive's index in both tables: the fourth drive has
    // index 3 and its name at D000:0060.
    CopyText(gNames[gTable.size()], drive.model);
    gTable.push_back({.BootPriority = BBS_UNPRIORITIZED_ENTRY,
                      .DeviceType = drive.optical ? BBS_CDROM : BBS_HARD_DISK,
                      .DescriptionOffset = static_cast<uint16_t>(gTable.size() * NAME_SIZE),
                      .DescriptionSegment = NAME_SEGMENT,
                      .DeviceHandle = drive.handle});
}

// The entries of all groups. Each drive is in one group only, so their order is all that has to be remembered.
std::vector<uint16_t> ReadStoredEntries() {
    PoolBytes order;
    ReadVariable(LEGACY_DEV_ORDER_NAME, LEGACY_DEV_ORDER_GUID, order);
    std::vector<uint16_t> entries;
    for (ByteReader reader(order); reader.Ok() && !reader.AtEnd();) {
        const auto header = reader.Read<LEGACY_GROUP_HEADER>();
        // Length counts itself as well as the entries: 8 leaves 6 bytes, or three entries.
        for (ByteReader group(reader.Bytes(header.Length - sizeof(header.Length)));
             group.Remaining() >= sizeof(uint16_t);)
            entries.push_back(group.U16());
    }
    return entries;
}

// The drives of one kind: those that were known in their old order, then the new ones.
std::vector<uint16_t> OrderGroup(BBS_DEVICE_KIND type, std::vector<uint16_t> candidates) {
    // Every index is appended after the stored entries, and the first mention wins: stored 2, 0
    // with three hard disks gives 2, 0, 0, 1, 2 and so the group 2, 0, 1.
    for (size_t index = 0; index < gTable.size(); ++index)
        candidates.push_back(static_cast<uint16_t>(index));
    std::vector<uint16_t> group;
    std::array<bool, MOST_DRIVES> placed{};
    for (const uint16_t entry : candidates) {
        // The low byte is the index; the high byte is left alone and stored again, so 0x0102 means
        // drive 2 and stays 0x0102.
        const size_t index = entry & UINT8_MAX;
        if (index < gTable.size() && gTable[index].DeviceType == type && !std::exchange(placed[index], true))
            group.push_back(entry);
    }
    return group;
}

std::vector<LegacyDeviceKind> UpdateDeviceOrder() {
    const std::vector<uint16_t> storedEntries = ReadStoredEntries();
    std::vector<LegacyDeviceKind> present;
    Bytes order;
    for (const LegacyDeviceKind& kind : KINDS) {
        const std::vector<uint16_t> group = OrderGroup(kind.type, storedEntries);
        if (group.empty())
            continue;
        const auto length = static_cast<uint16_t>((1 + group.size()) * sizeof(uint16_t));
        Append(order, AsBytes(LEGACY_GROUP_HEADER{kind.type, length}));
        Append(order, BytesOfElements(group));
        present.push_back(kind);
    }
    WriteVariable(LEGACY_DEV_ORDER_NAME, LEGACY_DEV_ORDER_GUID, VARIABLE_STORED_RUNTIME, order);
    return present;
}

} // namespace

std::vector<LegacyDeviceKind> InstallLegacyBios(std::span<const Drive> drives) {
    gTable.clear();
    for (const Drive& drive : drives.first(std::min(drives.size(), MOST_DRIVES)))
        AddToTable(drive);
    // The name window and the protocol are put in place once. A later call needs only the refilled
    // tables, since both read the globals at the time of the request.
    if (!IsProtocolInstalled(EFI_LEGACY_BIOS_PROTOCOL::GUID)) {
        ServeRegisters({.space = RegisterSpace::Memory,
                        .base = NAME_SEGMENT << 4,
                        .size = sizeof(gNames),
                        .read = [](uint64_t offset) { return AsBytes(gNames)[offset]; }});
        InstallProtocolOnNewHandle(&gProtocol);
    }
    return UpdateDeviceOrder();
}

Bytes MakeLegacyOptionPath(const LegacyDeviceKind& kind) {
    constexpr char NO_DESCRIPTION[] = "";
    BBS_BBS_DEVICE_PATH node;
    // The text behind the node belongs to it, so Length has to cover the text for a walk to land
    // on the end node.
    node.Length += sizeof(NO_DESCRIPTION);
    node.DeviceType = kind.type;
    node.StatusFlag = 0;
    Bytes path;
    Append(path, AsBytes(node));
    Append(path, AsBytes(NO_DESCRIPTION));
    Append(path, AsBytes(END_DEVICE_PATH_NODE));
    return path;
}

} // namespace board
