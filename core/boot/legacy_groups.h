#pragma once

#include "platform/protocols/legacy_bios.h"

#include <optional>
#include <span>

// A view of one group in a "LegacyDevOrder" value, known to lie inside it.
class LegacyGroup {
public:
    // None when the bytes at `offset` are not a whole group.
    static std::optional<LegacyGroup> At(std::span<uint8_t> order, size_t offset);

    uint32_t DeviceType() const;
    void SetDeviceType(uint32_t type);
    size_t DeviceCount() const;
    uint16_t Device(size_t position) const;
    void SetDevice(size_t position, uint16_t entry);
    std::optional<size_t> Find(uint16_t entry, size_t from = 0) const;

    // Moves the entry at `from` back to `to`; those in between each move one place forward.
    void MoveBack(size_t from, size_t to);

    // The whole group. The next one starts right behind it.
    std::span<uint8_t> Bytes() const { return m_bytes; }

private:
    explicit LegacyGroup(std::span<uint8_t> bytes) : m_bytes(bytes) {}

    std::span<uint8_t> m_bytes;
};

struct LegacyGroupSearch {
    std::optional<LegacyGroup> group;
    bool malformed = false; // the search met bytes that are no group
};

// The first group of that device type that has devices and that `accepts` takes.
template <typename Predicate>
LegacyGroupSearch FindLegacyGroup(std::span<uint8_t> order, uint32_t deviceType, Predicate accepts) {
    for (size_t offset = 0; offset < order.size();) {
        const std::optional<LegacyGroup> group = LegacyGroup::At(order, offset);
        if (!group) {
            return {.group = std::nullopt, .malformed = true};
        }
        if (group->DeviceCount() > 0 && group->DeviceType() == deviceType && accepts(*group)) {
            return {.group = group};
        }
        offset += group->Bytes().size();
    }
    return {};
}

constexpr uint8_t BbsIndexOf(uint16_t entry) {
    return entry & 0xFF;
}

constexpr bool IsLegacyEntryEnabled(uint16_t entry) {
    return entry == BbsIndexOf(entry);
}

// The legacy BIOS's own tables.
struct BbsInfo {
    std::span<HDD_INFO> channels;
    std::span<BBS_TABLE> table;

    // Null for an index outside the table.
    BBS_TABLE* Entry(size_t index) const { return index < table.size() ? &table[index] : nullptr; }
};

extern EFI_LEGACY_BIOS_PROTOCOL* gLegacyBios;

EFI_STATUS LocateLegacyBios();
EFI_STATUS ReadBbsInfo(BbsInfo& info);
