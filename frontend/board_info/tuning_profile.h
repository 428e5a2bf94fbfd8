// The system-tuning profile: one byte of "Setup" that stands for two switches of the overclocking settings.
#pragma once

#include <cstdint>
#include <optional>

enum TUNING_PROFILE : uint8_t {
    TUNING_PROFILE_POWER_SAVING = 0,
    TUNING_PROFILE_NORMAL = 1,
    TUNING_PROFILE_OPTIMAL = 2,
    TUNING_PROFILE_CUSTOMIZED = 3,
};

inline constexpr uint8_t TUNING_PROFILE_COUNT = 4;

// The working value, which need not be a valid profile. Nothing without "Setup".
std::optional<uint8_t> GetTuningProfileChoice();

// A new choice sets the switches of its preset and calls for a reset.
void SetTuningProfileChoice(uint8_t choice);

// Takes the switches as they now stand for those of the profile, as after loading the defaults.
void CacheMemoryProfileState();

// Makes the profile TUNING_PROFILE_CUSTOMIZED when the switches have been changed on another page.
void SyncMemoryProfileFromTuning();
