#include "frontend/board_info/tuning_profile.h"

#include "core/variables/value_cache.h"
#include "frontend/board_info/board_info.h"
#include "frontend/board_info/working_values.h"
#include "platform/protocols/setup_variable.h"

namespace {

constexpr EFI_GUID TUNING_SETTINGS_GUID = "C05FBA7D-7A92-49E0-BCEE-233B14DCA803"_guid;

// The start of "TuningSettings".
struct TuningSettings {
    uint8_t BoardSettings0[8];
    uint8_t PerformanceBoost;
    uint8_t BoardSettings9[4];
    uint8_t PowerSaving;
};
static_assert(offsetof(TuningSettings, PerformanceBoost) == 8 && offsetof(TuningSettings, PowerSaving) == 13);

struct TuningSwitches {
    uint8_t powerSaving = 0;
    uint8_t performanceBoost = 0;

    bool operator==(const TuningSwitches&) const = default;
};

constexpr TuningSwitches PRESETS[gBoardInfoProvider.TuningProfileOptionCount] = {
    {.powerSaving = 1},
    {},
    {.performanceBoost = 1},
};

std::optional<TuningSwitches> gLastSeenSwitches;

SETUP_VARIABLE* FindSetup() {
    return FindWorkingRecord<SETUP_VARIABLE>(SETUP_VARIABLE_NAME, SETUP_VARIABLE_GUID);
}

TuningSettings* FindTuningSettings() {
    return FindWorkingRecord<TuningSettings>(u"TuningSettings", TUNING_SETTINGS_GUID);
}

std::optional<TuningSwitches> ReadSwitches() {
    const TuningSettings* settings = FindTuningSettings();
    if (settings == nullptr) {
        return std::nullopt;
    }
    return TuningSwitches{settings->PowerSaving, settings->PerformanceBoost};
}

std::optional<TuningSwitches> PresetOf(uint8_t profile) {
    return profile < std::size(PRESETS) ? std::optional(PRESETS[profile]) : std::nullopt;
}

void ApplyTuningProfileToVarstore(uint8_t profile) {
    const std::optional<TuningSwitches> preset = PresetOf(profile);
    TuningSettings* settings = FindTuningSettings();
    if (preset && settings != nullptr) {
        settings->PowerSaving = preset->powerSaving;
        settings->PerformanceBoost = preset->performanceBoost;
        gLastSeenSwitches = preset;
    }
}

} // namespace

std::optional<uint8_t> GetTuningProfileChoice() {
    const SETUP_VARIABLE* setup = FindSetup();
    return setup != nullptr ? std::optional(setup->TuningProfile) : std::nullopt;
}

void SetTuningProfileChoice(uint8_t choice) {
    SETUP_VARIABLE* setup = FindSetup();
    if (setup != nullptr && setup->TuningProfile != choice) {
        setup->TuningProfile = choice;
        ApplyTuningProfileToVarstore(choice);
        gResetRequired = true;
    }
}

void CacheMemoryProfileState() {
    gLastSeenSwitches = ReadSwitches();
}

void SyncMemoryProfileFromTuning() {
    if (!gLastSeenSwitches) {
        CacheMemoryProfileState();
    }
    const std::optional<TuningSwitches> switches = ReadSwitches();
    SETUP_VARIABLE* setup = FindSetup();
    if (setup == nullptr || switches == gLastSeenSwitches) {
        return;
    }
    // Loading the previous values or a profile file changes the switches together with the choice.
    if (switches == PresetOf(setup->TuningProfile)) {
        gLastSeenSwitches = switches;
    } else {
        setup->TuningProfile = TUNING_PROFILE_CUSTOMIZED;
    }
}
