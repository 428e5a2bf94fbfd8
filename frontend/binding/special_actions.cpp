#include "frontend/binding/special_actions.h"

#include "core/boot/boot_launch.h"
#include "core/boot/boot_options.h"
#include "core/boot/legacy_order.h"
#include "core/post/post_state.h"
#include "core/security/drive_passwords.h"
#include "core/variables/value_cache.h"
#include "core/variables/variable_indexes.h"
#include "forms/controls/callbacks.h"
#include "forms/controls/special_controls.h"
#include "forms/health/driver_health.h"
#include "frontend/actions/launching.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/nodes/node_refresh.h"
#include "frontend/nodes/screens.h"
#include "platform/text.h"

namespace {

// Settings that need a reset must be saved, and take effect, before anything is started.
bool MayLaunch() {
    if (gResetRequired) {
        ShowActionBox(ENGINE_MESSAGE_SAVE_AND_RESET, MSGBOX_ACTION_SAVE_AND_RESET);
        return false;
    }
    return !gStayInSetup;
}

void SelectLegacyGroup(uint16_t index) {
    SelectLegacyOption(index);
    if (gSelectedLegacyOption != nullptr) {
        const auto deviceCount = static_cast<uint16_t>(gSelectedLegacyOption->legacyDevices.size());
        SetCachedValue(VARIABLE_LEGACY_DEVICE_COUNT, 0, sizeof(deviceCount), &deviceCount);
    }
}

void SelectSecurityDrive(uint16_t drive) {
    gCurrentSecurityDrive = drive;
    RefreshHddSecurityVariable();
}

bool SelectSpecialEntry(SETUP_CONTROL_RECORD& control, const SPECIAL_GUID_RECORD& special, uint16_t id) {
    switch (special.Type) {
    case SPECIAL_CONTROL_BOOT_OVERRIDE:
        if (MayLaunch()) {
            RefreshNodeValues(gCurrentPageTree);
            BootFromSetup(id);
        }
        return true;
    case SPECIAL_CONTROL_ACTION:
        RunSpecialAction(id);
        return true;
    case SPECIAL_CONTROL_NOTIFY_OWNER:
        SendSpecialControlCallback(control.HiiHandle, id, &special);
        break;
    case SPECIAL_CONTROL_LEGACY_GROUP:
        SelectLegacyGroup(id);
        break;
    case SPECIAL_CONTROL_DRIVE_SECURITY:
        SelectSecurityDrive(id);
        break;
    case SPECIAL_CONTROL_DRIVER_HEALTH_COUNT:
        UpdateDriverHealthControllerCount(id);
        break;
    case SPECIAL_CONTROL_DRIVER_HEALTH_ACTION:
        ProcessDriverHealthController(control, id);
        break;
    default:
        break;
    }
    return false;
}

bool LaunchFirstOf(std::u16string_view paths) {
    while (!paths.empty()) {
        const size_t length = std::min(paths.find(u'|'), paths.size());
        if (length > 0 && !EFI_ERROR(LaunchFileFromAnyFs(std::u16string(paths.substr(0, length)).c_str()))) {
            return true;
        }
        paths.remove_prefix(std::min(length + 1, paths.size()));
    }
    return false;
}

bool LaunchSpecialFile(const SPECIAL_GUID_RECORD& special) {
    const ScreenHandOver handOver;
    if ((special.Flags & SPECIAL_FLAG_LAUNCH_FV_FILE) != 0 && !EFI_ERROR(LaunchFvFile(special.Guid))) {
        return true;
    }
    return (special.Flags & SPECIAL_FLAG_LAUNCH_PATH) != 0 && LaunchFirstOf(BoundedText(special.Paths));
}

} // namespace

bool HandleSpecialControl(SETUP_CONTROL_RECORD& control) {
    const SPECIAL_GUID_RECORD* special = nullptr;
    const uint16_t id = GetSpecialControlId(control, &special);
    if (special == nullptr) {
        return false;
    }
    if ((special->Flags & SPECIAL_FLAG_HAS_TYPE) != 0) {
        return SelectSpecialEntry(control, *special, id);
    }
    if ((special->Flags & (SPECIAL_FLAG_LAUNCH_FV_FILE | SPECIAL_FLAG_LAUNCH_PATH)) == 0) {
        return false;
    }
    if (MayLaunch()) {
        const bool launched = LaunchSpecialFile(*special);
        RefreshNodeValues(gCurrentPageTree);
        ReturnToCurrentPage();
        if (!launched) {
            ShowActionBox(ENGINE_MESSAGE_SECURE_BOOT_NOTICE, MSGBOX_ACTION_NOTICE);
        }
    }
    return true;
}
