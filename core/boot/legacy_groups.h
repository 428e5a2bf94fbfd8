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
    std::optional<size_t> Find(uint16_t entry) const;

    // The whole group. The next one starts right behind it.
    std::span<uint8_t> Bytes() const { return m_bytes; }

private:
    explicit LegacyGroup(std::span<uint8_t> bytes) : m_bytes(bytes) {}

    std::span<uint8_t> m_bytes;
};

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
