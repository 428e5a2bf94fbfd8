#include "core/boot/legacy_groups.h"

#include "platform/bytes.h"
#include "platform/protocol.h"

EFI_LEGACY_BIOS_PROTOCOL* gLegacyBios = nullptr;

namespace {

constexpr size_t DeviceOffset(size_t position) {
    return sizeof(LEGACY_GROUP_HEADER) + position * sizeof(uint16_t);
}

} // namespace

std::optional<LegacyGroup> LegacyGroup::At(std::span<uint8_t> order, size_t offset) {
    const auto header = ReadAt<LEGACY_GROUP_HEADER>(order, offset);
    if (!header) {
        return std::nullopt;
    }
    const size_t size = offsetof(LEGACY_GROUP_HEADER, Length) + header->Length;
    if (size < sizeof(LEGACY_GROUP_HEADER) || !FitsWithin(offset, size, order.size())) {
        return std::nullopt;
    }
    return LegacyGroup(order.subspan(offset, size));
}

uint32_t LegacyGroup::DeviceType() const {
    return ReadAt<LEGACY_GROUP_HEADER>(m_bytes)->DeviceType;
}

void LegacyGroup::SetDeviceType(uint32_t type) {
    CopyBytes(m_bytes, AsBytes(type));
}

size_t LegacyGroup::DeviceCount() const {
    return (m_bytes.size() - sizeof(LEGACY_GROUP_HEADER)) / sizeof(uint16_t);
}

uint16_t LegacyGroup::Device(size_t position) const {
    return ReadAt<uint16_t>(m_bytes, DeviceOffset(position)).value_or(UINT16_MAX);
}

void LegacyGroup::SetDevice(size_t position, uint16_t entry) {
    CopyBytes(m_bytes.subspan(DeviceOffset(position)), AsBytes(entry));
}

std::optional<size_t> LegacyGroup::Find(uint16_t entry, size_t from) const {
    for (size_t position = from; position < DeviceCount(); ++position) {
        if (Device(position) == entry) {
            return position;
        }
    }
    return std::nullopt;
}

void LegacyGroup::MoveBack(size_t from, size_t to) {
    const auto at = [this](size_t position) { return m_bytes.begin() + DeviceOffset(position); };
    std::rotate(at(from), at(from + 1), at(to + 1));
}

EFI_STATUS LocateLegacyBios() {
    if (gLegacyBios == nullptr) {
        gLegacyBios = LocateProtocol<EFI_LEGACY_BIOS_PROTOCOL>();
    }
    return gLegacyBios != nullptr ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_STATUS ReadBbsInfo(BbsInfo& info) {
    uint16_t channelCount = 0;
    HDD_INFO* channels = nullptr;
    uint16_t entryCount = 0;
    BBS_TABLE* entries = nullptr;
    EFI_STATUS status = LocateLegacyBios();
    if (!EFI_ERROR(status)) {
        status = gLegacyBios->GetBbsInfo(gLegacyBios, &channelCount, &channels, &entryCount, &entries);
    }
    if (!EFI_ERROR(status)) {
        info = {{channels, channelCount}, {entries, entryCount}};
    }
    return status;
}
