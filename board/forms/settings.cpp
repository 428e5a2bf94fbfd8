#include "board/forms/settings.h"

#include "board/forms/board_forms.h"
#include "board/forms/live_forms.h"
#include "platform/protocols/engine_setup_variable.h"
#include "platform/protocols/setup_variable.h"

namespace board {
namespace {

// The setup driver has its own idea of these two.
static_assert(sizeof(EngineSetupVariable) == sizeof(ENGINE_SETUP_VARIABLE));
static_assert(sizeof(SetupVariable) == sizeof(SETUP_VARIABLE));
static_assert(offsetof(SetupVariable, TpmSupport) == offsetof(SETUP_VARIABLE, TpmSupport));
static_assert(offsetof(SetupVariable, CsmMode) == offsetof(SETUP_VARIABLE, CsmMode));
static_assert(offsetof(SetupVariable, TuningProfile) == offsetof(SETUP_VARIABLE, TuningProfile));
static_assert(offsetof(SetupVariable, HideBrandLogo) == offsetof(SETUP_VARIABLE, HideBrandLogo));

constexpr uint32_t PROFILE_SIGNATURE = 0x46525056; // "VPRF"

// Passwords, Secure Boot and the boot order are left out: a file must not be a way around them.
struct [[gnu::packed]] Profile {
    uint32_t signature;
    uint32_t layout;
    SetupVariable setup;
    TuningVariable tuning;
    FansVariable fans;
    NetworkStackVariable network;
    TimeoutVariable timeout;
    uint32_t checksum;
};

constexpr uint32_t PROFILE_LAYOUT = SetupVariable::LAYOUT ^ TuningVariable::LAYOUT ^ FansVariable::LAYOUT ^
                                    NetworkStackVariable::LAYOUT ^ TimeoutVariable::LAYOUT;

Profile gSavedProfile;

// Also replaces one of another size, which the board could not read.
template <typename Variable>
void CreateWhenMissing() {
    if (!ReadVariableAs<Variable>(Variable::NAME, Variable::GUID))
        StoreSetting(*ReadAt<Variable>(Variable::DEFAULTS));
}

// The setup driver's own variable: one of another size may still hold passwords, and what to make of it is the
// driver's to decide.
template <typename Variable>
void CreateWhenAbsent() {
    if (!VariableExists(Variable::NAME, Variable::GUID))
        StoreSetting(*ReadAt<Variable>(Variable::DEFAULTS));
}

uint32_t ProfileChecksum(const Profile& profile) {
    return Crc32(AsBytes(profile).first(offsetof(Profile, checksum)));
}

Profile CaptureProfile() {
    Profile profile{
        .signature = PROFILE_SIGNATURE,
        .layout = PROFILE_LAYOUT,
        .setup = CurrentSetting<SetupVariable>(),
        .tuning = CurrentSetting<TuningVariable>(),
        .fans = CurrentSetting<FansVariable>(),
        .network = CurrentSetting<NetworkStackVariable>(),
        .timeout = CurrentSetting<TimeoutVariable>(),
    };
    profile.checksum = ProfileChecksum(profile);
    return profile;
}

EFI_STATUS ApplyProfile(ByteSpan file) {
    const auto profile = ReadAt<Profile>(file);
    if (file.size() != sizeof(Profile) || profile->signature != PROFILE_SIGNATURE || profile->layout != PROFILE_LAYOUT)
        return EFI_INCOMPATIBLE_VERSION;
    if (profile->checksum != ProfileChecksum(*profile))
        return EFI_CRC_ERROR;
    SetWorkingValue(profile->setup);
    SetWorkingValue(profile->tuning);
    SetWorkingValue(profile->fans);
    SetWorkingValue(profile->network);
    SetWorkingValue(profile->timeout);
    return EFI_SUCCESS;
}

} // namespace

void CreateMissingSettings() {
    // The stock firmware has stored a time-out of 0 by then, which leaves no time to press a key.
    if (!VariableExists(SetupVariable::NAME, SetupVariable::GUID))
        StoreSetting(*ReadAt<TimeoutVariable>(TimeoutVariable::DEFAULTS));

    CreateWhenMissing<SetupVariable>();
    CreateWhenAbsent<EngineSetupVariable>();
    CreateWhenMissing<TuningVariable>();
    CreateWhenMissing<FansVariable>();
    CreateWhenMissing<FanCurvesVariable>();
    CreateWhenMissing<SecureBootSetupVariable>();
    CreateWhenMissing<NetworkStackVariable>();
    CreateWhenMissing<AssetVariable>();
    CreateWhenMissing<IntrusionVariable>();
}

EFI_STATUS EFIAPI SerializeProfile(PROFILE_SERIALIZER_MODE mode, size_t* size, void** buffer) {
    if (size == nullptr || buffer == nullptr)
        return EFI_INVALID_PARAMETER;
    if (mode == PROFILE_SERIALIZER_LOAD)
        return ApplyProfile({static_cast<const uint8_t*>(*buffer), *size});
    gSavedProfile = CaptureProfile();
    *size = sizeof(gSavedProfile);
    *buffer = &gSavedProfile;
    return EFI_SUCCESS;
}

} // namespace board
