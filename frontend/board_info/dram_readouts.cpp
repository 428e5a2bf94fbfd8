#include "frontend/board_info/dram_readouts.h"

#include "core/board_hooks/post_hooks.h"
#include "frontend/board_info/dram_registers.h"
#include "platform/format.h"
#include "platform/hardware.h"
#include "platform/protocol.h"
#include "platform/protocols/chipset_info.h"

namespace {

enum MemoryType : uint8_t {
    MEMORY_TYPE_PCI = 1,         // one set of registers in configuration space, switched between the channels
    MEMORY_TYPE_UMC_SWAPPED = 2, // a block for each channel, B's first
    MEMORY_TYPE_UMC = 3,
};

enum Channel : uint8_t { CHANNEL_A = 0, CHANNEL_B = 1 };

constexpr uint8_t READOUT_KIND_CHANNELS = CHANNEL_B;
constexpr uint8_t SELECTOR_PLAIN_NUMBER = 4;

constexpr uint64_t CHANNEL_SELECT_REGISTER = PciConfigAddress(0, 24, 1, 0x10C);
constexpr uint32_t CHANNEL_SELECT_MASK = 0x7;
constexpr uint64_t CONTROLLER_BASE = PciConfigAddress(0, 24, 2, 0);
constexpr uint64_t FIRST_MODULE_REGISTER = CONTROLLER_BASE + 0x40;
constexpr uint64_t SECOND_MODULE_REGISTER = CONTROLLER_BASE + 0x48;
constexpr uint64_t INDIRECT_OFFSET_REGISTER = CONTROLLER_BASE + 0x98;
constexpr uint64_t INDIRECT_DATA_REGISTER = CONTROLLER_BASE + 0x9C;
constexpr uint32_t INDIRECT_ACCESS_DONE = 1U << 31;
constexpr unsigned INDIRECT_ACCESS_POLLS = 10'000;

constexpr uint32_t UMC_CLOCK_REGISTER = 0x200;
constexpr uint32_t UMC_CLOCK_MASK = 0x7F; // 0 on a channel without a module

constexpr uint64_t MILLIVOLTS_PER_VOLT = 1000;

// Measured whenever a form's rows are built.
bool gChannelPresent[] = {true, true};

uint8_t ReadMemoryType() {
    uint8_t type = 0;
    ReadPlatformRegisterNibble(type);
    return type;
}

bool HasUmc(uint8_t type) {
    return type == MEMORY_TYPE_UMC || type == MEMORY_TYPE_UMC_SWAPPED;
}

template <typename Row, size_t COUNT>
const Row* FindRow(const Row (&table)[COUNT], EFI_STRING_ID prompt) {
    const Row* row = std::find_if(table, table + COUNT, [prompt](const Row& each) { return each.Prompt == prompt; });
    return row != table + COUNT ? row : nullptr;
}

uint32_t ExtractField(uint32_t value, const DRAM_FIELD& field, Channel channel) {
    return (value >> (field.Shift + channel * field.ChannelBShift) & field.Mask) + field.Bias;
}

void SelectChannel(Channel channel) {
    MmioWrite32(CHANNEL_SELECT_REGISTER, (MmioRead32(CHANNEL_SELECT_REGISTER) & ~CHANNEL_SELECT_MASK) | channel);
}

uint32_t ReadUmcRegister(uint8_t type, Channel channel, uint32_t offset) {
    const size_t block = type == MEMORY_TYPE_UMC_SWAPPED ? CHANNEL_B - channel : channel;
    MmioWrite32(SMN_INDEX_REGISTER, UMC_CHANNEL_BASES[block] + offset);
    return MmioRead32(SMN_DATA_REGISTER);
}

bool IsChannelPopulated(uint8_t type, Channel channel) {
    if (HasUmc(type))
        return (ReadUmcRegister(type, channel, UMC_CLOCK_REGISTER) & UMC_CLOCK_MASK) != 0;
    SelectChannel(channel);
    return MmioRead32(FIRST_MODULE_REGISTER) != 0 || MmioRead32(SECOND_MODULE_REGISTER) != 0;
}

bool HasChannelReadouts(uint8_t type, EFI_STRING_ID prompt) {
    if (HasUmc(type))
        return FindRow(UMC_TIMING_TABLE, prompt) != nullptr;
    return FindRow(DRAM_TIMING_TABLE, prompt) != nullptr || FindRow(DRAM_IMPEDANCE_TABLE, prompt) != nullptr;
}

uint32_t ReadDramTimingRegister(const DRAM_FIELD& field, Channel channel) {
    SelectChannel(channel);
    return ExtractField(MmioRead32(CONTROLLER_BASE + field.Register), field, channel);
}

// 0 when the controller does not answer.
uint32_t ReadDramImpedance(const DRAM_IMPEDANCE_FIELD& field, Channel channel) {
    SelectChannel(channel);
    MmioWrite32(INDIRECT_OFFSET_REGISTER, field.OffsetWord);
    for (unsigned poll = 0; poll < INDIRECT_ACCESS_POLLS; ++poll) {
        if ((MmioRead32(INDIRECT_OFFSET_REGISTER) & INDIRECT_ACCESS_DONE) != 0)
            return MmioRead32(INDIRECT_DATA_REGISTER) & field.Mask;
    }
    return 0;
}

std::u16string ImpedanceText(const DRAM_IMPEDANCE_FIELD& field, Channel channel) {
    const uint32_t value = ReadDramImpedance(field, channel);
    const auto text = std::find_if(field.Texts.begin(), field.Texts.end(),
                                   [value](const IMPEDANCE_TEXT& each) { return each.Value == value; });
    return FormatText(u"%5s", text != field.Texts.end() ? text->Ohms : u"0");
}

std::u16string ChannelText(EFI_STRING_ID prompt, Channel channel) {
    const uint8_t type = ReadMemoryType();
    if (!gChannelPresent[channel])
        return {};
    if (HasUmc(type)) {
        const DRAM_FIELD* field = FindRow(UMC_TIMING_TABLE, prompt);
        return FormatText(u"%5d",
                          field ? ExtractField(ReadUmcRegister(type, channel, field->Register), *field, channel) : 0);
    }
    if (type != MEMORY_TYPE_PCI)
        return {};
    if (const DRAM_FIELD* timing = FindRow(DRAM_TIMING_TABLE, prompt))
        return FormatText(u"%5d", ReadDramTimingRegister(*timing, channel));
    const DRAM_IMPEDANCE_FIELD* impedance = FindRow(DRAM_IMPEDANCE_TABLE, prompt);
    return impedance != nullptr ? ImpedanceText(*impedance, channel) : std::u16string();
}

std::u16string VoltageText(EFI_STRING_ID prompt) {
    const DRAM_VOLTAGE_ENTRY* entry = FindRow(DRAM_VOLTAGE_TABLE, prompt);
    auto* provider = entry != nullptr ? LocateProtocol<VOLTAGE_PROVIDER_PROTOCOL>(entry->Provider) : nullptr;
    uint64_t millivolts = 0;
    if (provider == nullptr || EFI_ERROR(provider->GetMillivolts(&millivolts)))
        millivolts = 0;
    return FormatText(u"%d.%03dV", millivolts / MILLIVOLTS_PER_VOLT, millivolts % MILLIVOLTS_PER_VOLT);
}

} // namespace

std::optional<uint8_t> FindDramReadoutItem(EFI_STRING_ID prompt) {
    const uint8_t type = ReadMemoryType();
    if (type == MEMORY_TYPE_PCI || HasUmc(type)) {
        for (const Channel channel : {CHANNEL_A, CHANNEL_B})
            gChannelPresent[channel] = IsChannelPopulated(type, channel);
        if (HasChannelReadouts(type, prompt))
            return READOUT_KIND_CHANNELS;
    }
    return FindRow(DRAM_VOLTAGE_TABLE, prompt) != nullptr ? std::optional(DRAM_READOUT_VOLTAGE) : std::nullopt;
}

std::u16string GetDramReadoutText(EFI_STRING_ID prompt, uint8_t selector) {
    switch (selector) {
    case CHANNEL_A:
    case CHANNEL_B:
        return ChannelText(prompt, static_cast<Channel>(selector));
    case SELECTOR_PLAIN_NUMBER:
        return FormatText(u"%3d", 0);
    case DRAM_READOUT_VOLTAGE:
        return VoltageText(prompt);
    default:
        return {};
    }
}
