#include "board/health/monitor_health.h"

#include "board/forms/board_forms.h"
#include "board/forms/board_forms_data.h"
#include "board/forms/live_forms.h"
#include "platform/protocol.h"
#include "platform/uefi/driver_model.h"
#include "platform/uefi/hii.h"

namespace board {
namespace {

// Only there to make a handle.
constexpr EFI_GUID MONITOR_PART_GUID = "E4A91C37-6D0B-4F52-8B6E-2C7D05F93A18"_guid;

EFI_HANDLE gMonitor = nullptr;
EFI_HANDLE gSensors = nullptr;
EFI_HANDLE gIntrusionSwitch = nullptr;
EFI_HII_HANDLE gHealthForms = nullptr;

struct Report {
    const char16_t* name;
    EFI_DRIVER_HEALTH_STATUS status = EfiDriverHealthStatusHealthy;
    EFI_STRING_ID message = 0;
};

Report ReportOnSensors() {
    constexpr const char16_t* NAME = u"Temperature Sensors";
    if (!VariableExists(CalibrationVariable::NAME, CalibrationVariable::GUID))
        return {NAME, EfiDriverHealthStatusRepairRequired};
    return {NAME, EfiDriverHealthStatusHealthy, MonitorHealthFormset::STRING_CALIBRATED};
}

Report ReportOnIntrusionSwitch() {
    constexpr const char16_t* NAME = u"Chassis Intrusion Switch";
    if (CurrentSetting<IntrusionVariable>().Switch == 0)
        return {NAME, EfiDriverHealthStatusConfigurationRequired, MonitorHealthFormset::STRING_CHOOSE_SWITCH};
    return {NAME};
}

// Nothing for what is not the monitor or a part of it.
std::optional<Report> ReportOn(EFI_HANDLE controller, EFI_HANDLE child) {
    if (controller != gMonitor)
        return std::nullopt;
    if (child == gSensors)
        return ReportOnSensors();
    if (child == gIntrusionSwitch)
        return ReportOnIntrusionSwitch();
    return child == nullptr ? std::optional(Report{u"Hardware Monitor"}) : std::nullopt;
}

// A driver as a whole is either healthy or has failed.
EFI_DRIVER_HEALTH_STATUS OverallStatus() {
    const bool healthy = ReportOnSensors().status == EfiDriverHealthStatusHealthy &&
                         ReportOnIntrusionSwitch().status == EfiDriverHealthStatusHealthy;
    return healthy ? EfiDriverHealthStatusHealthy : EfiDriverHealthStatusFailed;
}

// The caller frees the list, which ends with an empty entry.
EFI_DRIVER_HEALTH_HII_MESSAGE* MakeMessageList(EFI_STRING_ID message) {
    auto list = message != 0 ? MakePoolBuffer<EFI_DRIVER_HEALTH_HII_MESSAGE>(2) : nullptr;
    if (list != nullptr)
        list[0] = {gHealthForms, message};
    return list.release();
}

EFI_STATUS EFIAPI GetHealthStatus(EFI_DRIVER_HEALTH_PROTOCOL*, EFI_HANDLE controller, EFI_HANDLE child,
                                  EFI_DRIVER_HEALTH_STATUS* status, EFI_DRIVER_HEALTH_HII_MESSAGE** messages,
                                  EFI_HII_HANDLE* form) {
    if (status == nullptr)
        return EFI_INVALID_PARAMETER;
    if (controller == nullptr) {
        *status = OverallStatus();
        return EFI_SUCCESS;
    }
    const auto report = ReportOn(controller, child);
    if (!report)
        return EFI_UNSUPPORTED;
    *status = report->status;
    if (messages != nullptr)
        *messages = MakeMessageList(report->message);
    if (form != nullptr)
        *form = report->status == EfiDriverHealthStatusConfigurationRequired ? gHealthForms : nullptr;
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Repair(EFI_DRIVER_HEALTH_PROTOCOL*, EFI_HANDLE controller, EFI_HANDLE child,
                         EFI_DRIVER_HEALTH_REPAIR_NOTIFY) {
    return controller == gMonitor && child == gSensors ? StoreSetting(CalibrationVariable{.Done = 1}) : EFI_UNSUPPORTED;
}

EFI_STATUS EFIAPI GetDriverName(EFI_COMPONENT_NAME2_PROTOCOL*, const char*, const char16_t** name) {
    *name = u"Hardware Monitor Driver";
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetControllerName(EFI_COMPONENT_NAME2_PROTOCOL*, EFI_HANDLE controller, EFI_HANDLE child, const char*,
                                    const char16_t** name) {
    const auto report = ReportOn(controller, child);
    if (!report)
        return EFI_UNSUPPORTED;
    *name = report->name;
    return EFI_SUCCESS;
}

EFI_DRIVER_HEALTH_PROTOCOL gHealth{GetHealthStatus, Repair};
EFI_COMPONENT_NAME2_PROTOCOL gNames{GetDriverName, GetControllerName, "en"};

} // namespace

EFI_STATUS InstallMonitorHealth() {
    auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
    if (database == nullptr)
        return EFI_NOT_FOUND;
    for (EFI_HANDLE* part : {&gMonitor, &gSensors, &gIntrusionSwitch}) {
        if (const EFI_STATUS status = InstallProtocol<void>(part, nullptr, MONITOR_PART_GUID); EFI_ERROR(status))
            return status;
    }

    EFI_HANDLE driver = nullptr;
    EFI_STATUS status = InstallProtocol(&driver, &gNames);
    if (!EFI_ERROR(status)) {
        const auto* packages = reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(MONITOR_HEALTH_PACKAGE_LIST);
        status = database->NewPackageList(database, packages, driver, &gHealthForms);
    }
    return EFI_ERROR(status) ? status : InstallProtocol(&driver, &gHealth);
}

} // namespace board
