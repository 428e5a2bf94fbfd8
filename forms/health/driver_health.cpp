#include "forms/health/driver_health.h"

#include "core/boot/device_names.h"
#include "core/setup_data/setup_data.h"
#include "core/strings/hii_strings.h"
#include "core/variables/value_cache.h"
#include "forms/browser/messages.h"
#include "platform/device_paths.h"
#include "platform/format.h"
#include "platform/protocol.h"
#include "platform/text.h"
#include "platform/uefi/driver_model.h"
#include "platform/variables.h"
#include "resources/strings/forms.h"

namespace {

// By the status.
constexpr EFI_STRING_ID DRIVER_HEALTH_STATUS_NAMES[] = {
    STRING_HEALTH_HEALTHY, STRING_HEALTH_REPAIR_REQUIRED,    STRING_HEALTH_CONFIGURATION_REQUIRED,
    STRING_HEALTH_FAILED,  STRING_HEALTH_RECONNECT_REQUIRED, STRING_HEALTH_REBOOT_REQUIRED,
};
constexpr size_t MAX_MESSAGES_SHOWN = 15;

struct DRIVER_HEALTH_CONTROLLER {
    EFI_HANDLE Controller;
    EFI_HANDLE Child; // null for the controller itself
    EFI_DRIVER_HEALTH_STATUS Status;
};

struct HealthReport {
    EFI_DRIVER_HEALTH_STATUS status = EfiDriverHealthStatusHealthy;
    PoolPtr<EFI_DRIVER_HEALTH_HII_MESSAGE[]> messages; // ends with a null handle
    EFI_HII_HANDLE form = nullptr;
};

EFI_HANDLE gDriverHealthDriver;
PoolArray<DRIVER_HEALTH_CONTROLLER> gDriverHealthControllers;

EFI_HANDLE FindHealthDriver(size_t index) {
    const auto drivers = LocateHandles<EFI_DRIVER_HEALTH_PROTOCOL>();
    return index < drivers.size() ? drivers[index] : nullptr;
}

// The protocol is looked up each time, because a reconnect may have unloaded the driver.
std::optional<HealthReport> ReadHealth(EFI_HANDLE driver, EFI_HANDLE controller, EFI_HANDLE child) {
    auto* health = HandleProtocol<EFI_DRIVER_HEALTH_PROTOCOL>(driver);
    HealthReport report;
    EFI_DRIVER_HEALTH_HII_MESSAGE* messages = nullptr;
    const bool wantsDetails = controller != nullptr;
    if (health == nullptr ||
        EFI_ERROR(health->GetHealthStatus(health, controller, child, &report.status, wantsDetails ? &messages : nullptr,
                                          wantsDetails ? &report.form : nullptr))) {
        return std::nullopt;
    }
    report.messages.reset(messages);
    return report;
}

std::optional<HealthReport> RefreshController(DRIVER_HEALTH_CONTROLLER& entry) {
    auto report = ReadHealth(gDriverHealthDriver, entry.Controller, entry.Child);
    if (report) {
        entry.Status = report->status;
    }
    return report;
}

bool Repair(const DRIVER_HEALTH_CONTROLLER& entry) {
    auto* health = HandleProtocol<EFI_DRIVER_HEALTH_PROTOCOL>(gDriverHealthDriver);
    return health != nullptr && !EFI_ERROR(health->Repair(health, entry.Controller, entry.Child, nullptr));
}

// The driver's own name for itself, or with a controller for that, in the driver's first language. Null without one.
PoolString GetComponentName(EFI_HANDLE driver, EFI_HANDLE controller, EFI_HANDLE child) {
    auto* names = HandleProtocol<EFI_COMPONENT_NAME2_PROTOCOL>(driver);
    if (names == nullptr) {
        return nullptr;
    }
    std::string_view languages = TextView(names->SupportedLanguages);
    LanguageCode language;
    CopyText(language, TakeListItem(languages, ';'));
    const char16_t* name = nullptr;
    const EFI_STATUS status = controller == nullptr
                                  ? names->GetDriverName(names, language.data(), &name)
                                  : names->GetControllerName(names, controller, child, language.data(), &name);
    return EFI_ERROR(status) || name == nullptr ? nullptr : DuplicateText(TextView(name));
}

PoolString AppendStatusName(PoolString name, EFI_DRIVER_HEALTH_STATUS status) {
    if (!name || status >= std::size(DRIVER_HEALTH_STATUS_NAMES)) {
        return name;
    }
    return FormatToPool(u"%s     %s", name, GetEngineString(DRIVER_HEALTH_STATUS_NAMES[status]));
}

EFI_STATUS CollectDriverHealthControllers() {
    const PoolArray<EFI_HANDLE> handles = LocateAllHandles();
    bool complete = true;
    const auto addIfReported = [&](EFI_HANDLE controller, EFI_HANDLE child) {
        const auto report = ReadHealth(gDriverHealthDriver, controller, child);
        complete = complete && (!report || gDriverHealthControllers.Append({controller, child, report->status}));
        return report.has_value();
    };
    for (EFI_HANDLE controller : handles) {
        if (addIfReported(controller, nullptr)) {
            for (EFI_HANDLE child : handles) {
                addIfReported(controller, child);
            }
        }
    }
    return complete ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

void ShowDriverHealthMessages(const EFI_DRIVER_HEALTH_HII_MESSAGE* messages) {
    PoolString text;
    for (size_t i = 0; messages != nullptr && i < MAX_MESSAGES_SHOWN && messages[i].HiiHandle != nullptr; ++i) {
        const PoolString line = GetHiiStringWithFallback(messages[i].HiiHandle, messages[i].StringId);
        if (!TextView(line).empty()) {
            text = FormatToPool(u"%s%s\n", text, line);
        }
    }
    if (text) {
        ShowFormsMessage(GetEngineString(STRING_DRIVER_HEALTH).get(), text.get());
    }
}

bool Confirm(EFI_STRING_ID question) {
    return ShowFormsMessage(GetEngineString(STRING_DRIVER_HEALTH).get(), GetEngineString(question).get(),
                            POST_MSGBOX_OK_CANCEL) == POST_MSGBOX_FIRST_BUTTON;
}

void LinkConfigurationForm(SETUP_CONTROL_RECORD& control, EFI_HII_HANDLE form) {
    for (SETUP_PAGE_RECORD* page : gPageTable) {
        if (page->HiiHandle == form) {
            control.TargetPageId = page->PageId;
            page->Flags &= ~PAGE_FLAG_NOT_IN_MENU;
            page->ParentPageId = control.PageId;
            return;
        }
    }
}

void RepairAllAndReboot() {
    for (const DRIVER_HEALTH_CONTROLLER& entry : gDriverHealthControllers) {
        if (entry.Status == EfiDriverHealthStatusRepairRequired) {
            Repair(entry);
        }
    }
    gDriverHealthControllers.Reset();
    gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
}

} // namespace

PoolString GetDriverHealthDriverText(size_t driverIndex) {
    EFI_HANDLE driver = FindHealthDriver(driverIndex);
    if (driver == nullptr) {
        return nullptr;
    }
    PoolString name = GetComponentName(driver, nullptr, nullptr);
    if (!name) {
        const EFI_DEVICE_PATH_PROTOCOL* path = DevicePathFromHandle(driver);
        if (path == nullptr) {
            return FormatToPool(TextView(GetEngineString(STRING_HEALTH_DRIVER_AT_HANDLE)), driver);
        }
        name = DevicePathToOptionText(path);
    }
    const auto report = ReadHealth(driver, nullptr, nullptr);
    return report ? AppendStatusName(std::move(name), report->status) : std::move(name);
}

EFI_STATUS UpdateDriverHealthControllerCount(size_t driverIndex) {
    gDriverHealthControllers.Reset();
    gDriverHealthDriver = FindHealthDriver(driverIndex);
    const EFI_STATUS collected = gDriverHealthDriver != nullptr ? CollectDriverHealthControllers() : EFI_SUCCESS;
    const uint64_t count = gDriverHealthControllers.size();
    const EFI_STATUS written =
        WriteVariable(u"DrvHealthCtrlCnt", DRIVER_HEALTH_CONTROLLER_COUNT_GUID, VARIABLE_VOLATILE_BOOT, AsBytes(count));
    // The page of controllers takes its number of rows from the cache.
    for (uint32_t index = 0; index < GetVariableCount(); ++index) {
        if (gVariableTable[index]->Guid == DRIVER_HEALTH_CONTROLLER_COUNT_GUID) {
            RefreshCachedVariable(index);
        }
    }
    return EFI_ERROR(collected) ? collected : written;
}

PoolString GetDriverHealthControllerText(size_t controllerIndex) {
    if (controllerIndex >= gDriverHealthControllers.size()) {
        return nullptr;
    }
    DRIVER_HEALTH_CONTROLLER& entry = gDriverHealthControllers[controllerIndex];
    if (!RefreshController(entry)) {
        return nullptr;
    }
    PoolString name = GetComponentName(gDriverHealthDriver, entry.Controller, entry.Child);
    if (!name) {
        name = FormatToPool(TextView(GetEngineString(STRING_HEALTH_CONTROLLER_CHILD)), entry.Controller, entry.Child);
    }
    return AppendStatusName(std::move(name), entry.Status);
}

// The status that the line showed decides. A repair or a fresh reading only leads on to the driver's form: a reconnect
// or a reboot is asked for when the user chooses the line again.
void ProcessDriverHealthController(SETUP_CONTROL_RECORD& control, size_t controllerIndex) {
    if (controllerIndex >= gDriverHealthControllers.size()) {
        return;
    }
    DRIVER_HEALTH_CONTROLLER& entry = gDriverHealthControllers[controllerIndex];
    switch (entry.Status) {
    case EfiDriverHealthStatusReconnectRequired:
        if (Confirm(STRING_CONFIRM_RECONNECT)) {
            gBS->DisconnectController(entry.Controller, nullptr, nullptr);
            gBS->ConnectController(entry.Controller, nullptr, nullptr, true);
        }
        return;
    case EfiDriverHealthStatusRebootRequired:
        if (Confirm(STRING_CONFIRM_REBOOT)) {
            RepairAllAndReboot();
        }
        return;
    case EfiDriverHealthStatusRepairRequired:
        if (!Repair(entry)) {
            return;
        }
        break;
    default:
        break;
    }
    if (const auto report = RefreshController(entry)) {
        ShowDriverHealthMessages(report->messages.get());
        if (report->status == EfiDriverHealthStatusConfigurationRequired && report->form != nullptr) {
            LinkConfigurationForm(control, report->form);
        }
    }
}
