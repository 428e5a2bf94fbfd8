#include "forms/text/date_time.h"

#include "core/setup_data/records.h"
#include "core/variables/value_cache.h"
#include "forms/ifr/ifr_fields.h"

namespace {

uint8_t StorageOf(const SETUP_CONTROL_RECORD& control) {
    return control.Opcode ? GetDateTimeStorage(control.Opcode) : EFI_IFR_STORAGE_TIME;
}

template <typename Value>
EFI_STATUS ReadCached(const SETUP_CONTROL_RECORD& control, Value& value) {
    return GetCachedValue(control.VariableIndex, GetVarStoreOffset(control), sizeof(value), &value);
}

template <typename Value>
EFI_STATUS WriteCached(const SETUP_CONTROL_RECORD& control, const Value& value) {
    return SetCachedValue(control.VariableIndex, GetVarStoreOffset(control), sizeof(value), &value);
}

EFI_STATUS ReadFromVariable(const SETUP_CONTROL_RECORD& control, EFI_TIME& time) {
    if (IsOpcode(control.Opcode, EFI_IFR_DATE_OP)) {
        EFI_HII_DATE date{};
        const EFI_STATUS status = ReadCached(control, date);
        time.Year = date.Year;
        time.Month = date.Month;
        time.Day = date.Day;
        return status;
    }
    EFI_HII_TIME timeOfDay{};
    const EFI_STATUS status = ReadCached(control, timeOfDay);
    time.Hour = timeOfDay.Hour;
    time.Minute = timeOfDay.Minute;
    time.Second = timeOfDay.Second;
    return status;
}

uint8_t FirstInRange(uint8_t wanted, uint8_t present, uint8_t fallback, uint8_t maximum) {
    if (wanted <= maximum) {
        return wanted;
    }
    return present <= maximum ? present : fallback;
}

EFI_STATUS WriteToVariable(const SETUP_CONTROL_RECORD& control, const EFI_TIME& time) {
    EFI_TIME present{};
    ReadFromVariable(control, present);
    if (IsOpcode(control.Opcode, EFI_IFR_DATE_OP)) {
        return WriteCached(control, EFI_HII_DATE{.Year = time.Year,
                                                 .Month = FirstInRange(time.Month, present.Month, 1, 12),
                                                 .Day = FirstInRange(time.Day, present.Day, 1, 31)});
    }
    return WriteCached(control, EFI_HII_TIME{.Hour = FirstInRange(time.Hour, present.Hour, 0, 23),
                                             .Minute = FirstInRange(time.Minute, present.Minute, 0, 59),
                                             .Second = FirstInRange(time.Second, present.Second, 0, 59)});
}

} // namespace

EFI_STATUS GetDateTimeValue(const SETUP_CONTROL_RECORD& control, EFI_TIME& time) {
    BOOLEAN enabled = false;
    BOOLEAN pending = false;
    switch (StorageOf(control)) {
    case EFI_IFR_STORAGE_NORMAL:
        return ReadFromVariable(control, time);
    case EFI_IFR_STORAGE_TIME:
        return gRT->GetTime(&time, nullptr);
    case EFI_IFR_STORAGE_WAKEUP:
        return gRT->GetWakeupTime(&enabled, &pending, &time);
    default:
        return EFI_UNSUPPORTED;
    }
}

EFI_STATUS SetDateTimeValue(const SETUP_CONTROL_RECORD& control, const EFI_TIME& time) {
    EFI_TIME copy = time;
    switch (StorageOf(control)) {
    case EFI_IFR_STORAGE_NORMAL:
        return WriteToVariable(control, time);
    case EFI_IFR_STORAGE_TIME:
        return gRT->SetTime(&copy);
    case EFI_IFR_STORAGE_WAKEUP:
        return gRT->SetWakeupTime(true, &copy);
    default:
        return EFI_UNSUPPORTED;
    }
}

bool IsDateTimeKeptInVariable(const SETUP_CONTROL_RECORD& control) {
    return StorageOf(control) == EFI_IFR_STORAGE_NORMAL;
}
