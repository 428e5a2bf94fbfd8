#include "core/board_hooks/setup_hooks.h"

#include "core/setup_data/setup_data.h"
#include "core/util/events.h"
#include "core/variables/default_orders.h"
#include "forms/formsets/setup_assembly.h"
#include "forms/storage/save.h"
#include "platform/hardware.h"
#include "platform/protocol.h"
#include "platform/protocols/ahci_bus.h"
#include "platform/protocols/board_boot.h"
#include "platform/protocols/board_security.h"
#include "platform/protocols/hdd_security.h"
#include "platform/protocols/setup_services.h"
#include "platform/protocols/setup_variable.h"
#include "platform/variables.h"

std::array<std::optional<PoolBytes>, 2> gCpuVariableSnapshots;

namespace {

constexpr EFI_GUID SAVE_COUNT_VARIABLE_GUID = "81C76078-BFDE-4368-9790-570914C01A65"_guid;
constexpr EFI_GUID CPU_VARIABLE_GUID = "3A997502-647A-4C82-998E-52EF9486A247"_guid;

constexpr uint32_t CPUID_EXTENDED_SIGNATURE = 0x80000001;
constexpr uint32_t FAMILY_AND_EXTENDED_MODEL = 0x0FFF0F00;
constexpr std::array<uint32_t, 2> CPU_MODEL_SIGNATURES{0x00800F00, 0x00810F00};
constexpr uint32_t PACKAGE_TYPE_SHIFT = 28;
constexpr uint32_t DESKTOP_PACKAGE = 2;

constexpr uint8_t CSM_MODE_AUTOMATIC = 0;
constexpr uint8_t BOOT_UEFI_AND_LEGACY = 0;
constexpr uint8_t ROM_POLICY_LEGACY = 5;
constexpr uint8_t VIDEO_POLICY_LEGACY = 2;

constexpr uint64_t TPM_ACCESS_REGISTER = 0xFED40000;
constexpr uint8_t NO_DEVICE = 0xFF;

constexpr uint16_t UPPER_CMOS_INDEX_PORT = 0x72;
constexpr uint16_t UPPER_CMOS_DATA_PORT = 0x73;
constexpr uint8_t CMOS_RESET_FLAGS = 0x84;
constexpr uint8_t CMOS_FLAG_CLEARED_BY_SETUP = 0x02;

struct CsmStateAtSetupStart {
    uint8_t launch = CSM_LAUNCHED;
    bool forced = false;
};

CsmStateAtSetupStart gCsmAtStart;
EFI_EVENT gCsmPolicyEvent = nullptr;

// The live working value; empty when there is none.
MutableByteSpan FindWorkingValue(const char16_t* name, const EFI_GUID& guid) {
    const auto* services = LocateProtocol<SETUP_SERVICES_PROTOCOL>();
    void* buffer = nullptr;
    size_t size = 0;
    if (services == nullptr || EFI_ERROR(services->FindCachedVariable(name, &guid, &buffer, &size))) {
        return {};
    }
    return {static_cast<uint8_t*>(buffer), size};
}

SETUP_VARIABLE* FindWorkingSetup() {
    const MutableByteSpan value = FindWorkingValue(SETUP_VARIABLE_NAME, SETUP_VARIABLE_GUID);
    return value.size() >= sizeof(SETUP_VARIABLE) ? reinterpret_cast<SETUP_VARIABLE*>(value.data()) : nullptr;
}

void SnapshotCpuVariable(size_t model) {
    const CpuidResult signature = Cpuid(CPUID_EXTENDED_SIGNATURE);
    if ((signature.eax & FAMILY_AND_EXTENDED_MODEL) != CPU_MODEL_SIGNATURES[model] ||
        signature.ebx >> PACKAGE_TYPE_SHIFT != DESKTOP_PACKAGE) {
        return;
    }
    for (uint32_t index = 0; index < GetVariableCount(); ++index) {
        if (FindVariableRecord(index)->Guid == CPU_VARIABLE_GUID) {
            gCpuVariableSnapshots[model] = GetCachedVariableCopy(index);
            return;
        }
    }
}

void ChooseCsmSettings(SETUP_VARIABLE& setup, bool secureBoot) {
    if (setup.CsmMode != CSM_MODE_AUTOMATIC) {
        setup.CsmLaunch = setup.CsmMode;
        return;
    }
    setup.CsmLaunch = secureBoot && !gCsmAtStart.forced ? CSM_NOT_LAUNCHED : CSM_LAUNCHED;
    setup.BootDeviceControl = BOOT_UEFI_AND_LEGACY;
    setup.NetworkRomPolicy = setup.StorageRomPolicy = setup.OtherRomPolicy = ROM_POLICY_LEGACY;
    setup.VideoRomPolicy = VIDEO_POLICY_LEGACY;
}

void EFIAPI ApplyCsmPolicy(EFI_EVENT, void*) {
    CloseEventAndClear(gCsmPolicyEvent);
    SETUP_VARIABLE* setup = FindWorkingSetup();
    const ByteSpan secureBoot = FindWorkingValue(u"SecureBootSetup", SECURE_BOOT_SETUP_GUID);
    if (setup == nullptr || secureBoot.empty()) {
        return;
    }
    ChooseCsmSettings(*setup, secureBoot[0] == 1);

    // The recorded orders know nothing of the legacy devices that will now appear.
    if (gCsmAtStart.launch == CSM_NOT_LAUNCHED && setup->CsmLaunch == CSM_LAUNCHED) {
        DeleteVariable(DEFAULT_BOOT_ORDER_NAME, DEFAULT_BOOT_ORDER_GUID);
        DeleteVariable(DEFAULT_LEGACY_DEV_ORDER_NAME, DEFAULT_LEGACY_DEV_ORDER_GUID);
    }
}

void StoreSetupByte(size_t offset, uint8_t value) {
    SetCachedValue(VARIABLE_SETUP, offset, sizeof(value), &value);
}

void StoreTpmFlags(const TPM_STATE_PROTOCOL& tpm) {
    struct FlagCopy {
        size_t setupOffset;
        TPM_FLAG flag;
    };
    constexpr FlagCopy COPIES[] = {
        {offsetof(SETUP_VARIABLE, Tpm20Device), TPM_FLAG_VERSION_2},
        {offsetof(SETUP_VARIABLE, TpmDeviceSupport), TPM_FLAG_DEVICE_SUPPORT},
        {offsetof(SETUP_VARIABLE, TpmEnable), TPM_FLAG_ENABLE},
        {offsetof(SETUP_VARIABLE, TpmAuthenticate), TPM_FLAG_AUTHENTICATE},
        {offsetof(SETUP_VARIABLE, TpmOperation), TPM_FLAG_OPERATION},
        {offsetof(SETUP_VARIABLE, TpmEnabledStatus), TPM_FLAG_ENABLED_STATUS},
        {offsetof(SETUP_VARIABLE, TpmActiveStatus), TPM_FLAG_ACTIVE_STATUS},
        {offsetof(SETUP_VARIABLE, TpmOwnedStatus), TPM_FLAG_OWNED_STATUS},
        {offsetof(SETUP_VARIABLE, TpmHierarchyStatus), TPM_FLAG_HIERARCHY_STATUS},
        {offsetof(SETUP_VARIABLE, TpmError), TPM_FLAG_ERROR},
        {offsetof(SETUP_VARIABLE, TpmInterfaceType), TPM_FLAG_INTERFACE_TYPE},
    };
    for (const FlagCopy& copy : COPIES) {
        StoreSetupByte(copy.setupOffset, tpm.Flags[copy.flag]);
    }
}

// The forms expect each bank's own bit, except for the last supported bank, which is 0 or 1.
void StorePcrBanks(uint32_t active, uint32_t supported) {
    constexpr size_t BANK_COUNT = sizeof(SETUP_VARIABLE::PcrBankActive);
    for (size_t bank = 0; bank < BANK_COUNT; ++bank) {
        const uint8_t bit = 1U << bank;
        StoreSetupByte(offsetof(SETUP_VARIABLE, PcrBankActive) + bank, active & bit);
        StoreSetupByte(offsetof(SETUP_VARIABLE, PcrBankSupported) + bank,
                       (supported & bit) >> (bank + 1 == BANK_COUNT ? bank : 0));
    }
}

// Such a drive would stay unlocked across the reset.
bool PreservesUnlockedState(const AHCI_DEVICE& device) {
    const uint16_t security = device.Identify[IDENTIFY_SECURITY_STATUS];
    return device.Identify[IDENTIFY_SATA_CAPABILITIES] != IDENTIFY_NOT_REPORTED &&
           (device.Identify[IDENTIFY_SATA_FEATURES_SUPPORTED] & SATA_SETTINGS_PRESERVATION_BIT) != 0 &&
           (security & (HDD_SECURITY_ENABLED | HDD_SECURITY_LOCKED)) == HDD_SECURITY_ENABLED;
}

} // namespace

std::optional<uint8_t> ReadStoredCsmLaunch() {
    PoolBytes setup;
    ReadVariable(SETUP_VARIABLE_NAME, SETUP_VARIABLE_GUID, setup);
    return ReadAt<uint8_t>(setup, offsetof(SETUP_VARIABLE, CsmLaunch));
}

void CallSetupEntryNotify() {
    if (const auto* assist = LocateProtocol<LOADER_ASSIST_PROTOCOL>()) {
        assist->NotifySetupEntry();
    }
}

void PickCpuVariableModel0() {
    SnapshotCpuVariable(0);
}

void PickCpuVariableModel1() {
    SnapshotCpuVariable(1);
}

void RegisterCsmPolicy() {
    DeleteVariable(u"VgaNotFoundFlag", SETUP_VARIABLE_GUID);
    gCsmAtStart = {.launch = ReadStoredCsmLaunch().value_or(CSM_LAUNCHED),
                   .forced = ReadVariableAs<uint8_t>(u"ForceCsmEnable", SETUP_VARIABLE_GUID).has_value()};
    if (gCsmPolicyEvent == nullptr) {
        NotifyOnProtocolInstall(SETUP_SAVED_GUID, ApplyCsmPolicy, nullptr, &gCsmPolicyEvent);
    }
}

void LoadDefaultsHookDefault(ValueCache* defaults, const ENGINE_MESSAGE_RECORD* question) {
    LoadDefaults(*defaults, question);
}

void ApplyTpmSetupState() {
    const SETUP_VARIABLE* setup = FindWorkingSetup();
    const auto* tpm = LocateProtocol<TPM_STATE_PROTOCOL>();
    if (setup == nullptr || tpm == nullptr) {
        return;
    }
    StoreSetupByte(offsetof(SETUP_VARIABLE, TpmAbsent),
                   setup->TpmDiscrete != 0 && MmioRead8(TPM_ACCESS_REGISTER) == NO_DEVICE);
    StoreTpmFlags(*tpm);
    StorePcrBanks(ReadVariableAs<uint32_t>(PCR_BITMAP_VARIABLE_NAME, PCR_BITMAP_VARIABLE_GUID).value_or(0),
                  tpm->SupportedBanks);
}

void CountSetupSaves() {
    constexpr char16_t NAME[] = u"SetUpdateCountVar";
    const uint32_t count = ReadVariableAs<uint32_t>(NAME, SAVE_COUNT_VARIABLE_GUID).value_or(0) + 1;
    WriteVariable(NAME, SAVE_COUNT_VARIABLE_GUID, VARIABLE_STORED_RUNTIME, AsBytes(count));
}

void ClearCmosFlagBeforeReset() {
    IoWrite8(UPPER_CMOS_INDEX_PORT, CMOS_RESET_FLAGS);
    IoWrite8(UPPER_CMOS_DATA_PORT, IoRead8(UPPER_CMOS_DATA_PORT) & ~CMOS_FLAG_CLEARED_BY_SETUP);
}

void DisableSataSsp() {
    for (const EFI_HANDLE handle : LocateHandles<AHCI_BUS_PROTOCOL>()) {
        const auto* bus = HandleProtocol<AHCI_BUS_PROTOCOL>(handle);
        for (AHCI_DEVICE* device = bus->FirstDevice; device != nullptr; device = device->Next) {
            if (PreservesUnlockedState(*device)) {
                bus->SendCommand(device, &ATA_DISABLE_SETTINGS_PRESERVATION);
            }
        }
    }
}
