#include "forms/text/browser/special_selection.h"

#include <algorithm>

#include "core/boot/boot_launch.h"
#include "core/boot/legacy_order.h"
#include "core/post/post_state.h"
#include "core/security/drive_passwords.h"
#include "core/variables/value_cache.h"
#include "core/variables/variable_indexes.h"
#include "forms/controls/callbacks.h"
#include "forms/controls/special_controls.h"
#include "forms/health/driver_health.h"
#include "forms/storage/save.h"
#include "forms/text/browser/application_object.h"
#include "forms/text/engine_messages.h"
#include "forms/text/text_browser.h"

namespace {

// Hands the console to a program and takes it back. Nothing is started while changes wait for a reset.
template <typename Launcher>
EFI_STATUS LeaveSetupFor(Launcher launch) {
    if (gResetRequired) {
        gSetupApplication->SetExitRequest(SaveChangesAndResetPrompt());
        return EFI_SUCCESS;
    }
    if (gStayInSetup) {
        return EFI_SUCCESS;
    }
    PoolPtr<SCREEN_BUFFER> screen = SaveScreen();
    ClearScreen();
    const EFI_STATUS status = launch();
    ApplySetupLayoutMetrics();
    RestoreScreen(std::move(screen));
    gSetupApplication->RequestReload();
    return status;
}

EFI_STATUS LaunchFirstPath(const SPECIAL_GUID_RECORD& special) {
    std::array<char16_t, sizeof(special.Paths) / sizeof(char16_t) + 2> paths{};
    std::replace_copy(std::begin(special.Paths), std::end(special.Paths), paths.begin(), u'|', u'\0');
    EFI_STATUS status = EFI_NOT_FOUND;
    for (std::u16string_view path = paths.data(); !path.empty() && EFI_ERROR(status); path = path.end() + 1) {
        status = LaunchFileFromAnyFs(path.data());
    }
    return status;
}

void LaunchProgram(const SPECIAL_GUID_RECORD& special) {
    const EFI_STATUS status = LeaveSetupFor([&] {
        const EFI_STATUS status =
            special.Flags & SPECIAL_FLAG_LAUNCH_FV_FILE ? LaunchFvFile(special.Guid) : EFI_NOT_FOUND;
        return EFI_ERROR(status) && special.Flags & SPECIAL_FLAG_LAUNCH_PATH ? LaunchFirstPath(special) : status;
    });
    if (EFI_ERROR(status)) {
        ShowEngineMessageBox(ENGINE_MESSAGE_SECURE_BOOT_NOTICE, POST_MSGBOX_OK);
    }
}

void SelectLegacyGroup(uint16_t index) {
    SelectLegacyOption(index);
    const BOOT_OPTION_ENTRY* option = gSelectedLegacyOption;
    const uint16_t deviceCount = option ? option->legacyDevices.size() : 0;
    SetCachedValue(VARIABLE_LEGACY_DEVICE_COUNT, 0, sizeof(deviceCount), &deviceCount);
}

void SelectSecurityDrive(uint16_t drive) {
    DRIVE_SECURITY_RECORD record{};
    if (!EFI_ERROR(GetCachedValue(VARIABLE_DRIVE_SECURITY, 0, sizeof(record), &record))) {
        ReadHddSecurityState(record, drive);
        SetCachedValue(VARIABLE_DRIVE_SECURITY, 0, sizeof(record), &record);
    }
}

void RunDriverHealthAction(SETUP_CONTROL_RECORD control, uint16_t controller) {
    const uint16_t target = control.TargetPageId;
    ProcessDriverHealthController(control, controller);
    if (control.TargetPageId != target) {
        gSetupApplication->GoToPage(control.TargetPageId, PageChange::ByReference);
    }
}

void RunSpecialType(const SETUP_CONTROL_RECORD& control, const SPECIAL_GUID_RECORD& special, uint16_t id) {
    switch (special.Type) {
    case SPECIAL_CONTROL_BOOT_OVERRIDE:
        LeaveSetupFor([id] { return BootMenuEntry(id); });
        break;
    case SPECIAL_CONTROL_ACTION:
        RunSpecialAction(id);
        break;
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
        RunDriverHealthAction(control, id);
        break;
    }
}

} // namespace

void HandleSpecialControl(const SETUP_CONTROL_RECORD& control) {
    const SPECIAL_GUID_RECORD* special = nullptr;
    const uint16_t id = GetSpecialControlId(control, &special);
    if (id == SPECIAL_ID_NONE || !special) {
        return;
    }
    if (special->Flags & SPECIAL_FLAG_HAS_TYPE) {
        RunSpecialType(control, *special, id);
    } else if (special->Flags & (SPECIAL_FLAG_LAUNCH_FV_FILE | SPECIAL_FLAG_LAUNCH_PATH)) {
        LaunchProgram(*special);
    }
}
