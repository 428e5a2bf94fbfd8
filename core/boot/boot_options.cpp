#include "core/boot/boot_options.h"

#include "core/boot/boot_orders.h"
#include "core/boot/device_names.h"
#include "core/boot/hot_keys.h"
#include "core/boot/legacy_order.h"
#include "core/boot/numbered_variables.h"
#include "core/post/boot_flows.h"
#include "core/strings/hii_strings.h"
#include "core/variables/value_cache.h"
#include "platform/device_paths.h"
#include "platform/format.h"
#include "platform/text.h"

PoolArray<BOOT_OPTION_ENTRY> gBootOptions;
PoolArray<BOOT_OPTION_ENTRY> gDriverOptions;
uint16_t gBootDisabledMarker = UINT16_MAX;
uint16_t gDriverDisabledMarker = UINT16_MAX;

namespace {

BOOT_OPTION_ENTRY* FindOption(PoolArray<BOOT_OPTION_ENTRY>& options, uint16_t number) {
    const auto found =
        std::find_if(options.begin(), options.end(), [number](const auto& option) { return option.number == number; });
    return found != options.end() ? found : nullptr;
}

uint16_t HighestFreeNumber(PoolArray<BOOT_OPTION_ENTRY>& options) {
    uint16_t number = UINT16_MAX;
    while (number > 0 && FindOption(options, number) != nullptr) {
        --number;
    }
    return number;
}

void AppendDriveSize(BOOT_OPTION_ENTRY& option) {
    if (const PoolString suffix = GetDriveSizeSuffix(option.DevicePath())) {
        if (PoolString name = FormatToPool(u"%s%s", WithoutTrailingBlanks(TextView(option.description)), suffix)) {
            option.description = std::move(name);
        }
    }
}

// False only when memory runs out: an order rebuilt without the option would lose its place for good.
bool AddOption(OptionKind kind, const char16_t* variableName, uint16_t number) {
    PoolArray<BOOT_OPTION_ENTRY>& options = OptionsOf(kind);
    PoolBytes value;
    BOOT_OPTION_ENTRY option;
    EFI_STATUS status = ReadVariable(variableName, EFI_GLOBAL_VARIABLE_GUID, value);
    if (!EFI_ERROR(status)) {
        status = ParseLoadOption(value, option);
    }
    if (EFI_ERROR(status) || FindOption(options, number) != nullptr) {
        return status != EFI_OUT_OF_RESOURCES;
    }
    option.number = number;
    if (kind == OptionKind::Boot) {
        AppendDriveSize(option);
    }
    return options.Append(std::move(option));
}

bool AddAllOptions(EFI_UNICODE_COLLATION2_PROTOCOL& collation) {
    bool added = true;
    VariableNames variable;
    while (added && variable.Next()) {
        if (const auto bootNumber = MatchNumberedVariable(collation, variable, u"Boot")) {
            added = AddOption(OptionKind::Boot, variable.Name(), *bootNumber);
        } else if (const auto driverNumber = MatchNumberedVariable(collation, variable, u"Driver")) {
            added = AddOption(OptionKind::Driver, variable.Name(), *driverNumber);
        } else if (MatchNumberedVariable(collation, variable, u"Key")) {
            AddHotKeyBootEntry(variable.Name());
        }
    }
    return added && !variable.RanOutOfMemory();
}

// A hand-over boot saves the time of walking the whole store.
bool AddFirstOptionOnly() {
    const std::optional<uint16_t> first = ReadAt<uint16_t>(ReadVariableByIndex(VARIABLE_BOOT_ORDER));
    return !first || AddOption(OptionKind::Boot, MakeOptionVariableName(u"Boot", *first).data(), *first);
}

} // namespace

const EFI_DEVICE_PATH_PROTOCOL* BOOT_OPTION_ENTRY::DevicePath() const {
    return reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(filePathList.data());
}

bool BOOT_OPTION_ENTRY::IsLegacy() const {
    return NodeAs<BBS_BBS_DEVICE_PATH>(DevicePath()) != nullptr;
}

uint16_t BOOT_OPTION_ENTRY::BbsDeviceType() const {
    return IsLegacy() ? NodeAs<BBS_BBS_DEVICE_PATH>(DevicePath())->DeviceType : 0;
}

EFI_STATUS EnumerateLoadOptions() {
    gBootDisabledMarker = gDriverDisabledMarker = UINT16_MAX;
    gSelectedLegacyOption = nullptr;
    gBootOptions.Reset();
    gDriverOptions.Reset();
    gHotKeyBootEntries.Reset();

    EFI_UNICODE_COLLATION2_PROTOCOL* collation = nullptr;
    const EFI_STATUS status = LocateUnicodeCollation(collation);
    if (EFI_ERROR(status)) {
        return status;
    }
    const bool handOff = ReadBootFlow() == BOOT_FLOW_HAND_OFF;
    const bool complete = handOff ? AddFirstOptionOnly() : AddAllOptions(*collation);
    gBootDisabledMarker = HighestFreeNumber(gBootOptions);
    gDriverDisabledMarker = HighestFreeNumber(gDriverOptions);
    if (!complete) {
        return EFI_UNSUPPORTED;
    }
    if (!handOff) {
        RebuildBootOrder();
        RebuildDriverOrder();
    }
    return EFI_SUCCESS;
}

BOOT_OPTION_ENTRY* FindBootOption(uint16_t number) {
    return FindOption(gBootOptions, number);
}

BOOT_OPTION_ENTRY* FindDriverOption(uint16_t number) {
    return FindOption(gDriverOptions, number);
}

EFI_STATUS ParseLoadOption(std::span<const uint8_t> value, BOOT_OPTION_ENTRY& option) {
    const std::optional<LoadOptionView> stored = ViewLoadOption(value);
    if (!stored) {
        return EFI_VOLUME_CORRUPTED;
    }
    option.attributes = stored->attributes;
    option.description = MakePoolBuffer<char16_t>(stored->description.size() / sizeof(char16_t) + 1);
    if (!option.description || !option.filePathList.Assign(stored->filePathList) ||
        !option.optionalData.Assign(stored->optionalData)) {
        return EFI_OUT_OF_RESOURCES;
    }
    std::memcpy(option.description.get(), stored->description.data(), stored->description.size());
    return EFI_SUCCESS;
}

const char16_t* GetBootOptionName(const BOOT_OPTION_ENTRY& option) {
    return option.IsLegacy() ? GetLegacyDeviceName(option) : option.description.get();
}
