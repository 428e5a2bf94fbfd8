#include "board/memory/memory_controller.h"

#include "board/forms/board_forms.h"
#include "board/forms/live_forms.h"
#include "board/hardware/register_map.h"
#include "platform/protocols/board_post.h"
#include "platform/protocols/chipset_info.h"
#include "platform/protocols/memory_readouts.h"

namespace board {
namespace {

constexpr uint8_t MEMORY_TYPE = 3;
constexpr uint32_t CLOCK_REGISTER = 0x200;
constexpr uint32_t CLOCK_RATIO = 36; // any value but 0 tells that the channel has a module

// A setting of 0 is Auto, which leaves the nominal value.
struct Tunable {
    size_t offset;
    uint16_t nominal;
};

struct TimingField {
    uint32_t offset;
    uint32_t shift;
    Tunable clocks;
};

constexpr TimingField TIMING_FIELDS[] = {
    {0x204, 0, {offsetof(TuningVariable, Tcl), 16}},     {0x204, 8, {offsetof(TuningVariable, Tras), 39}},
    {0x204, 16, {offsetof(TuningVariable, Trcdrd), 16}}, {0x204, 24, {offsetof(TuningVariable, Trcdwr), 16}},
    {0x208, 0, {offsetof(TuningVariable, Trc), 56}},     {0x208, 16, {offsetof(TuningVariable, Trp), 16}},
    {0x20C, 0, {offsetof(TuningVariable, TrrdS), 4}},    {0x20C, 8, {offsetof(TuningVariable, TrrdL), 6}},
    {0x20C, 24, {offsetof(TuningVariable, Trtp), 9}},    {0x210, 0, {offsetof(TuningVariable, Tfaw), 26}},
    {0x214, 0, {offsetof(TuningVariable, Tcwl), 12}},    {0x214, 8, {offsetof(TuningVariable, TwtrS), 3}},
    {0x214, 16, {offsetof(TuningVariable, TwtrL), 9}},   {0x218, 0, {offsetof(TuningVariable, Twr), 18}},
    {0x220, 0, {offsetof(TuningVariable, TrdrdDd), 4}},  {0x220, 8, {offsetof(TuningVariable, TrdrdSd), 4}},
    {0x220, 16, {offsetof(TuningVariable, TrdrdSc), 1}}, {0x220, 24, {offsetof(TuningVariable, TrdrdScl), 3}},
    {0x224, 0, {offsetof(TuningVariable, TwrwrDd), 6}},  {0x224, 8, {offsetof(TuningVariable, TwrwrSd), 6}},
    {0x224, 16, {offsetof(TuningVariable, TwrwrSc), 1}}, {0x224, 24, {offsetof(TuningVariable, TwrwrScl), 3}},
    {0x228, 0, {offsetof(TuningVariable, Twrrd), 3}},    {0x228, 8, {offsetof(TuningVariable, Trdwr), 8}},
    {0x254, 24, {offsetof(TuningVariable, Tcke), 6}},    {0x260, 0, {offsetof(TuningVariable, Trfc), 420}},
    {0x260, 11, {offsetof(TuningVariable, Trfc2), 320}}, {0x260, 22, {offsetof(TuningVariable, Trfc4), 200}},
};

struct Supply {
    EFI_GUID provider;
    Tunable millivolts;
};

constexpr Supply SUPPLIES[] = {
    {CORE_VOLTAGE_PROTOCOL, {offsetof(TuningVariable, CoreVoltage), 1250}},
    {SOC_VOLTAGE_PROTOCOL, {offsetof(TuningVariable, SocVoltage), 1005}},
    {MEMORY_VOLTAGE_PROTOCOL, {offsetof(TuningVariable, DramVoltage), 1200}},
    {CHIPSET_VOLTAGE_PROTOCOL, {offsetof(TuningVariable, ChipsetVoltage), 1050}},
    {CHIPSET_IO_VOLTAGE_PROTOCOL, {offsetof(TuningVariable, ChipsetIoVoltage), 2500}},
    {PLL_VOLTAGE_PROTOCOL, {offsetof(TuningVariable, PllVoltage), 1800}},
    {TERMINATION_VOLTAGE_PROTOCOL, {offsetof(TuningVariable, TerminationVoltage), 600}},
    {PUMP_VOLTAGE_PROTOCOL, {offsetof(TuningVariable, PumpVoltage), 2500}},
    {STANDBY_VOLTAGE_PROTOCOL, {offsetof(TuningVariable, StandbyVoltage), 1050}},
};

TuningVariable gTuningAtStart;
uint32_t gSmnIndex = 0;

uint16_t ValueOf(const Tunable& tunable) {
    const uint16_t chosen = ReadAt<uint16_t>(AsBytes(gTuningAtStart), tunable.offset).value_or(0);
    return chosen != 0 ? chosen : tunable.nominal;
}

// Both channels run alike.
uint32_t ReadChannelRegister(uint32_t offset) {
    uint32_t value = offset == CLOCK_REGISTER ? CLOCK_RATIO : 0;
    for (const TimingField& field : TIMING_FIELDS) {
        if (field.offset == offset)
            value |= uint32_t{ValueOf(field.clocks)} << field.shift;
    }
    return value;
}

uint64_t ReadSmnData(uint64_t) {
    uint32_t value = 0;
    for (const uint32_t base : UMC_CHANNEL_BASES)
        value |= ReadChannelRegister(gSmnIndex - base);
    return value;
}

EFI_STATUS EFIAPI ReadBoardRegister(BOARD_REGISTER_PROTOCOL*, uint16_t address, uint8_t* value) {
    *value = address == BOARD_REGISTER_MEMORY_TYPE ? MEMORY_TYPE : 0;
    return EFI_SUCCESS;
}

BOARD_REGISTER_PROTOCOL gBoardRegisters{.Read = ReadBoardRegister};

// A provider is not told which instance it is, so each supply needs a function of its own.
template <size_t INDEX>
EFI_STATUS EFIAPI GetMillivolts(uint64_t* millivolts) {
    *millivolts = ValueOf(SUPPLIES[INDEX].millivolts);
    return EFI_SUCCESS;
}

template <size_t... INDEXES>
constexpr auto MakeProviders(std::index_sequence<INDEXES...>) {
    return std::array{VOLTAGE_PROVIDER_PROTOCOL{GetMillivolts<INDEXES>}...};
}

auto gVoltageProviders = MakeProviders(std::make_index_sequence<std::size(SUPPLIES)>());

} // namespace

EFI_STATUS InstallMemoryController() {
    gTuningAtStart = CurrentSetting<TuningVariable>();
    ServeRegisters({.space = RegisterSpace::Memory,
                    .base = SMN_INDEX_REGISTER,
                    .size = 1,
                    .read = [](uint64_t) { return gSmnIndex; },
                    .write = [](uint64_t, uint64_t index) { gSmnIndex = static_cast<uint32_t>(index); }});
    ServeRegisters({.space = RegisterSpace::Memory, .base = SMN_DATA_REGISTER, .size = 1, .read = ReadSmnData});
    return InstallProtocolOnNewHandle(&gBoardRegisters);
}

EFI_STATUS InstallVoltageProviders() {
    gTuningAtStart = CurrentSetting<TuningVariable>();
    EFI_HANDLE handle = nullptr;
    EFI_STATUS status = EFI_SUCCESS;
    for (size_t index = 0; index < std::size(SUPPLIES) && !EFI_ERROR(status); ++index)
        status = InstallProtocol(&handle, &gVoltageProviders[index], SUPPLIES[index].provider);
    return status;
}

} // namespace board
