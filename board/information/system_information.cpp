#include "board/information/system_information.h"

#include "board/forms/board_forms.h"
#include "board/forms/live_forms.h"
#include "platform/protocol.h"
#include "platform/protocols/system_info.h"
#include "platform/text.h"

namespace board {
namespace {

constexpr CPU_NAME_RECORD PROCESSOR = {.Name = "Tolva Arc 7 2800 Eight-Core Processor"};
constexpr uint32_t STANDARD_BASE_CLOCK = 100;
constexpr uint32_t STANDARD_RATIO = 36;
constexpr uint32_t BOOSTED_RATIO = 39;
constexpr uint32_t LOWEST_RATIO = 28;

// The second slot of each channel holds a module.
constexpr uint8_t FILLED_SLOTS[] = {1, 3};
constexpr char16_t MODULE_NAME[] = u"Halden";
constexpr uint32_t MODULE_SIZE = 16384;
constexpr uint32_t MODULE_SPEED = 2400;

struct MemoryProfile {
    uint32_t clock;
    const char16_t* name;
};

constexpr MemoryProfile MEMORY_PROFILES[] = {
    {3200, u"DDR4-3200 16-18-18-38 1.35V"},
    {2933, u"DDR4-2933 15-17-17-35 1.35V"},
};

// The options of "Overclock Tuner".
enum TunerMode : uint8_t { TUNER_AUTO, TUNER_MANUAL, TUNER_MEMORY_PROFILE };

const MemoryProfile* ChosenProfile(const TuningVariable& tuning) {
    const bool chosen = tuning.Mode == TUNER_MEMORY_PROFILE && tuning.MemoryProfile < std::size(MEMORY_PROFILES);
    return chosen ? &MEMORY_PROFILES[tuning.MemoryProfile] : nullptr;
}

uint32_t CoreRatio(const TuningVariable& tuning) {
    if (tuning.CoreRatio >= LOWEST_RATIO)
        return tuning.CoreRatio;
    return tuning.PerformanceBoost != 0 ? BOOSTED_RATIO : STANDARD_RATIO;
}

uint32_t MemoryClock(const TuningVariable& tuning) {
    if (tuning.MemoryFrequency != 0)
        return tuning.MemoryFrequency;
    const MemoryProfile* profile = ChosenProfile(tuning);
    return profile != nullptr ? profile->clock : MODULE_SPEED;
}

SYSTEM_CLOCK_INFO_PROTOCOL ClocksOf(const TuningVariable& tuning) {
    const uint32_t baseClock = tuning.Mode == TUNER_AUTO ? STANDARD_BASE_CLOCK : tuning.BaseClock;
    return {
        .CpuClock = baseClock * CoreRatio(tuning),
        .ApuClock = baseClock * 10,
        .CpuRatio = CoreRatio(tuning) * 1000,
        .MemoryClock = MemoryClock(tuning),
        .MemorySize = MODULE_SIZE * std::size(FILLED_SLOTS),
    };
}

EFI_STATUS EFIAPI GetCpuRecord(CPU_NAME_PROTOCOL*, size_t processor, const CPU_NAME_RECORD** record) {
    if (processor != 0)
        return EFI_NOT_FOUND;
    *record = &PROCESSOR;
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetDimmInfo(uint8_t slot, DIMM_INFO_RECORD* record) {
    if (std::find(std::begin(FILLED_SLOTS), std::end(FILLED_SLOTS), slot) == std::end(FILLED_SLOTS))
        return EFI_NOT_FOUND;
    *record = {.Size = MODULE_SIZE, .Speed = MODULE_SPEED};
    CopyText(record->Name, MODULE_NAME);
    return EFI_SUCCESS;
}

MEMORY_PROFILE_STATE EFIAPI GetProfileState() {
    return MEMORY_PROFILES_BOTH;
}

uint8_t EFIAPI GetProfileChoice() {
    const auto tuning = CurrentSetting<TuningVariable>();
    return ChosenProfile(tuning) != nullptr ? tuning.MemoryProfile : MEMORY_PROFILE_DISABLED;
}

const char16_t* EFIAPI GetProfileName() {
    const MemoryProfile* profile = ChosenProfile(CurrentSetting<TuningVariable>());
    return profile != nullptr ? profile->name : u"Disabled";
}

void EFIAPI SetProfileChoice(uint8_t choice) {
    auto tuning = CurrentSetting<TuningVariable>();
    if (choice < std::size(MEMORY_PROFILES)) {
        tuning.Mode = TUNER_MEMORY_PROFILE;
        tuning.MemoryProfile = choice;
    } else if (tuning.Mode == TUNER_MEMORY_PROFILE) {
        tuning.Mode = TUNER_AUTO;
    }
    CopyBytes(WorkingValue<TuningVariable>(), AsBytes(tuning));
}

SYSTEM_CLOCK_INFO_PROTOCOL gClocks;
CPU_NAME_PROTOCOL gCpuNames = {GetCpuRecord};
DIMM_INFO_PROTOCOL gModules = {GetDimmInfo};
MEMORY_PROFILE_PROTOCOL gMemoryProfiles = {GetProfileState, GetProfileChoice, GetProfileName, SetProfileChoice};

} // namespace

EFI_STATUS InstallSystemInformation() {
    gClocks = ClocksOf(CurrentSetting<TuningVariable>());
    EFI_HANDLE handle = nullptr;
    for (const EFI_STATUS status : {InstallProtocol(&handle, &gClocks), InstallProtocol(&handle, &gCpuNames),
                                    InstallProtocol(&handle, &gModules), InstallProtocol(&handle, &gMemoryProfiles)}) {
        if (EFI_ERROR(status))
            return status;
    }
    return EFI_SUCCESS;
}

} // namespace board
