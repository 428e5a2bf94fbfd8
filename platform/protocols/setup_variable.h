#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/types.h"

inline constexpr EFI_GUID SETUP_VARIABLE_GUID = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"_guid;
inline constexpr char16_t SETUP_VARIABLE_NAME[] = u"Setup";

// The board's main settings variable. Only the bytes that the driver itself reads or writes have names here;
// the BoardSettings ranges belong to whatever questions the board's forms put there.
struct SETUP_VARIABLE {
    uint8_t BoardSettings0[4];
    uint8_t HandOverCheck;     // with HandOverCheckMode: whether a hand-over boot still checks for a CMOS failure
    uint8_t HandOverCheckMode; // 2: it does not
    uint8_t BoardSettings6[3];

    uint8_t TpmEnable;
    uint8_t TpmOperation;
    uint8_t TpmEnabledStatus;
    uint8_t TpmActiveStatus;
    uint8_t TpmSupport; // 1: the security device is in use
    uint8_t TpmOwnedStatus;
    uint8_t TpmHierarchyStatus;
    uint8_t TpmAuthenticate;
    uint8_t TpmDeviceSupport;
    uint8_t TpmAbsent;
    uint8_t TpmError;
    uint8_t Tpm20Device;
    uint8_t BoardSettings21[4];
    uint8_t TpmInterfaceType;
    uint8_t BoardSettings26[2];
    uint8_t PcrBankActive[5];    // SHA-1, SHA-256, SHA-384, SHA-512, SM3
    uint8_t PcrBankSupported[5]; // in the same order
    uint8_t BoardSettings38[2];
    uint8_t TpmDiscrete; // nonzero: the TPM is a chip whose interface registers can be probed

    uint8_t BoardSettings41[312];
    uint8_t CmosPromptReason;
    uint8_t CmosPromptEnabled;
    uint8_t BoardSettings355[69];

    uint8_t CsmMode;   // 0 automatic, else the value of CsmLaunch
    uint8_t CsmLaunch; // 1 the compatibility support module runs, 2 it does not
    uint8_t BoardSettings426[4];
    uint8_t BootDeviceControl;
    uint8_t NetworkRomPolicy; // 6: UEFI driver first
    uint8_t StorageRomPolicy;
    uint8_t VideoRomPolicy;
    uint8_t OtherRomPolicy;
    uint8_t BoardSettings435[3];

    uint8_t StartInSimpleMode;
    uint8_t TuningProfile; // 0 to 2 a preset, 3 the user's own settings
    uint8_t DisableAnimations;
    uint8_t BoardSettings441[2];
    uint8_t DisableBootMenuKey;
    uint8_t BoardSettings444[5];
    uint8_t ShowSetupHint;
    uint8_t BoardSettings450[5];
    uint8_t HideBrandLogo;
    uint8_t BoardSettings456[1];
};

static_assert(sizeof(SETUP_VARIABLE) == 457);
static_assert(offsetof(SETUP_VARIABLE, TpmEnable) == 9);
static_assert(offsetof(SETUP_VARIABLE, TpmAbsent) == 18);
static_assert(offsetof(SETUP_VARIABLE, TpmInterfaceType) == 25);
static_assert(offsetof(SETUP_VARIABLE, TpmDiscrete) == 40);
static_assert(offsetof(SETUP_VARIABLE, CmosPromptReason) == 0x161);
static_assert(offsetof(SETUP_VARIABLE, CsmMode) == 424);
static_assert(offsetof(SETUP_VARIABLE, BootDeviceControl) == 430);
static_assert(offsetof(SETUP_VARIABLE, StartInSimpleMode) == 438);
static_assert(offsetof(SETUP_VARIABLE, DisableBootMenuKey) == 443);
static_assert(offsetof(SETUP_VARIABLE, ShowSetupHint) == 449);
static_assert(offsetof(SETUP_VARIABLE, HideBrandLogo) == 455);
