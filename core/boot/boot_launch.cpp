#include "core/boot/boot_launch.h"

#include "core/boot/bbs_priorities.h"
#include "core/boot/boot_menu.h"
#include "core/boot/device_repair.h"
#include "core/boot/launch_screen.h"
#include "core/boot/legacy_groups.h"
#include "core/boot/loader_paths.h"
#include "core/hooks/hooks.h"
#include "core/logo/bgrt.h"
#include "core/logo/image_drawing.h"
#include "core/post/consoles.h"
#include "core/post/post_keys.h"
#include "core/post/post_state.h"
#include "core/security/drive_passwords.h"
#include "core/text/text_screen.h"
#include "core/util/events.h"
#include "platform/debug.h"
#include "platform/protocol.h"
#include "platform/protocols/post_codes.h"
#include "platform/protocols/post_signals.h"
#include "platform/uefi/firmware_volume.h"
#include "platform/uefi/image.h"
#include "platform/uefi/storage.h"
#include "platform/variables.h"

namespace {

bool IsLegacyPath(const EFI_DEVICE_PATH_PROTOCOL* path) {
    return NodeAs<BBS_BBS_DEVICE_PATH>(path) != nullptr;
}

void PrepareLegacyBoot() {
    RunHook(HOOK_BEFORE_LEGACY_BOOT);
    RemoveBgrt();
}

void PrepareImageStart() {
    RunHook(HOOK_BEFORE_EFI_BOOT, CancelPostKeyTimer);
    RestoreGraphicsMode(gLogoScreenSize);
    SignalEventByProtocolInstall(BEFORE_IMAGE_START_SIGNAL_GUID);
    ArmConsoleResetNotify();
}

EFI_STATUS HandOffBoot(const EFI_DEVICE_PATH_PROTOCOL* path) {
    if (IsLegacyPath(path)) {
        PrepareLegacyBoot();
    } else {
        PrepareImageStart();
    }
    const auto* handOff = LocateProtocol<BOOT_HAND_OFF_PROTOCOL>();
    const EFI_STATUS status = handOff != nullptr ? handOff->Boot() : EFI_UNSUPPORTED;
    SignalEventByProtocolInstall(AFTER_BOOT_ATTEMPT_SIGNAL_GUID);
    return status;
}

EFI_STATUS BootLegacyDevice(const EFI_DEVICE_PATH_PROTOCOL* path) {
    CONSOLE_SCREEN_MODE mode = CONSOLE_SCREEN_TEXT;
    if (gConsoleControl != nullptr) {
        gConsoleControl->GetMode(gConsoleControl, &mode, nullptr, nullptr);
    }
    if (mode == CONSOLE_SCREEN_GRAPHICS) {
        SetConsoleScreenMode(CONSOLE_SCREEN_TEXT);
        InvalidateBgrt();
    }
    PrepareLegacyBoot();
    EFI_STATUS status = LocateLegacyBios();
    if (!EFI_ERROR(status)) {
        status = gLegacyBios->LegacyBoot(gLegacyBios, path, 0, nullptr);
    }
    ShowBootFailureMessage(status);
    RunHook(HOOK_AFTER_LEGACY_BOOT);
    return status;
}

EFI_STATUS LoadOrTellUser(const EFI_DEVICE_PATH_PROTOCOL* path, EFI_HANDLE& image) {
    const EFI_STATUS status = LoadBootImage(path, image);
    ShowLoadFailureMessage(status);
    return status;
}

// The file system that a path names when it names no file.
EFI_HANDLE FindRemovableVolume(const EFI_DEVICE_PATH_PROTOCOL* path) {
    if (const EFI_HANDLE stick = FindUsbBootImage(path)) {
        return stick;
    }
    const EFI_DEVICE_PATH_PROTOCOL* rest = nullptr;
    const EFI_HANDLE volume = FindHandleOnPath(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::GUID, path, &rest);
    return volume != nullptr && IsDevicePathEnd(rest) ? volume : nullptr;
}

// A drive notices a changed medium only when it is read.
void ProbeMedium(EFI_HANDLE volume) {
    auto* blockIo = HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(volume);
    PoolBytes block;
    if (blockIo != nullptr && block.Resize(blockIo->Media->BlockSize)) {
        blockIo->ReadBlocks(blockIo, blockIo->Media->MediaId, 0, block.size(), block.data());
    }
}

EFI_STATUS LoadWithFallbacks(const EFI_DEVICE_PATH_PROTOCOL* path, EFI_HANDLE& image) {
    const PoolDevicePath expanded = ExpandShortFormHdPath(path);
    if (expanded) {
        path = expanded.get();
    }
    EFI_STATUS status = LoadOrTellUser(path, image);
    if (EFI_ERROR(status) && !EFI_ERROR(RepairBootDeviceHealth(path))) {
        status = LoadOrTellUser(path, image);
    }
    if (!EFI_ERROR(status)) {
        return status;
    }
    const EFI_HANDLE volume = FindRemovableVolume(path);
    if (volume == nullptr) {
        return IsImageRefused(status) ? status : EFI_NOT_FOUND;
    }
    const PoolDevicePath loader = FileDevicePath(volume, REMOVABLE_MEDIA_LOADER);
    ProbeMedium(volume);
    return LoadOrTellUser(loader.get(), image);
}

EFI_STATUS StartBootImage(EFI_HANDLE image, std::span<uint8_t> optionalData) {
    if (gST->ConOut != nullptr) {
        gST->ConOut->EnableCursor(gST->ConOut, false);
    }
    if (auto* loaded = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(image)) {
        loaded->LoadOptions = optionalData.data();
        loaded->LoadOptionsSize = static_cast<uint32_t>(optionalData.size());
    }
    PrepareImageStart();
    const EFI_STATUS status = gBS->StartImage(image, nullptr, nullptr);

    DisarmConsoleResetNotify();
    RunHook(HOOK_AFTER_EFI_BOOT);
    SignalEventByProtocolInstall(AFTER_BOOT_ATTEMPT_SIGNAL_GUID);
    ResetScreenAfterImage(status);
    return status;
}

EFI_STATUS BootImage(const EFI_DEVICE_PATH_PROTOCOL* path, std::span<uint8_t> optionalData, ReportFailures report) {
    const ScopedApplicationPriority priority;
    EFI_HANDLE image = nullptr;
    EFI_STATUS status = LoadWithFallbacks(path, image);
    if (image != nullptr) {
        status = StartBootImage(image, optionalData);
    }
    if (EFI_ERROR(status) && report == ReportFailures::Yes) {
        ReportErrorCode(image != nullptr ? POST_ERROR_BOOT_OPTION_FAILED : POST_ERROR_BOOT_OPTION_NOT_LOADED,
                        EFI_ERROR_MAJOR);
    }
    return status;
}

// "BootCurrent" exists for as long as the option runs.
EFI_STATUS LaunchOption(BOOT_OPTION_ENTRY& option) {
    constexpr char16_t BOOT_CURRENT[] = u"BootCurrent";
    DebugPrint("Booting Boot%04X \"%s\"\n", option.number, option.description);
    WriteVariable(BOOT_CURRENT, EFI_GLOBAL_VARIABLE_GUID, VARIABLE_VOLATILE_RUNTIME, AsBytes(option.number));
    const EFI_STATUS status = LaunchBootDevicePath(option.DevicePath(), option.optionalData, ReportFailures::Yes);
    DeleteVariable(BOOT_CURRENT, EFI_GLOBAL_VARIABLE_GUID);
    return status;
}

// An image that ran may have added or removed volumes, so they are listed anew for each attempt.
template <typename PathMaker>
EFI_STATUS LaunchFromFirstVolume(const EFI_GUID& volumeProtocol, PathMaker makePath) {
    EFI_STATUS status = EFI_UNSUPPORTED;
    for (size_t cursor = 0; EFI_ERROR(status); ++cursor) {
        const PoolArray<EFI_HANDLE> volumes = LocateHandles(volumeProtocol);
        if (cursor >= volumes.size()) {
            break;
        }
        if (DevicePathFromHandle(volumes[cursor]) != nullptr) {
            const PoolDevicePath path = makePath(volumes[cursor]);
            status = path ? LaunchBootDevicePath(path.get(), {}, ReportFailures::No) : EFI_OUT_OF_RESOURCES;
        }
    }
    return status;
}

} // namespace

EFI_STATUS LaunchBootDevicePath(const EFI_DEVICE_PATH_PROTOCOL* path, std::span<uint8_t> optionalData,
                                ReportFailures report) {
    const POST_STATE before = std::exchange(gPostState, POST_STATE_BOOTING);
    EFI_STATUS status = SignalEventGroup(EFI_EVENT_GROUP_READY_TO_BOOT);
    if (EFI_ERROR(status)) {
        gPostState = before;
        return status;
    }
    ReportProgressCode(POST_PROGRESS_READY_TO_BOOT);
    CheckDriveFreezeState();
    if (gBootFlow == BOOT_FLOW_HAND_OFF) {
        return HandOffBoot(path);
    }

    gScreenColumns = SCREEN_MAX_COLUMNS;
    gScreenRows = SCREEN_MAX_ROWS;
    const bool legacy = IsLegacyPath(path);
    status = legacy ? BootLegacyDevice(path) : BootImage(path, optionalData, report);
    gPostState = before;
    if (legacy) {
        SignalEventByProtocolInstall(AFTER_BOOT_ATTEMPT_SIGNAL_GUID);
    }
    return status;
}

EFI_STATUS BootByOptionNumber(uint16_t number, std::span<const uint16_t> order) {
    BOOT_OPTION_ENTRY* option = FindBootOption(number);
    if (option == nullptr) {
        return EFI_NOT_FOUND;
    }
    if (gBootFlow != BOOT_FLOW_HAND_OFF) {
        SetBbsPriorities(*option, order);
    }
    return LaunchOption(*option);
}

EFI_STATUS BootMenuEntry(uint16_t entry) {
    RunHook(HOOK_BEFORE_MENU_BOOT);
    const std::optional<BootMenuTarget> target = FindBootMenuEntry(entry);
    if (!target) {
        return gBootOptions.empty() ? EFI_NOT_FOUND : EFI_OUT_OF_RESOURCES;
    }
    if (target->option->IsLegacy() && EFI_ERROR(MoveBbsDeviceFirst(*target->option, target->deviceIndex))) {
        return EFI_UNSUPPORTED;
    }
    EFI_HANDLE marker = nullptr;
    InstallProtocol<void>(&marker, nullptr, MENU_BOOT_MARKER_GUID);
    const EFI_STATUS status = LaunchOption(*target->option);
    UninstallProtocol<void>(marker, nullptr, MENU_BOOT_MARKER_GUID);
    return status;
}

EFI_STATUS LaunchFvFile(const EFI_GUID& file) {
    return LaunchFromFirstVolume(EFI_FIRMWARE_VOLUME2_PROTOCOL::GUID,
                                 [&file](EFI_HANDLE volume) { return FirmwareFileDevicePath(volume, file); });
}

EFI_STATUS LaunchFileFromAnyFs(const char16_t* filePath) {
    return LaunchFromFirstVolume(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::GUID,
                                 [filePath](EFI_HANDLE volume) { return FileDevicePath(volume, filePath); });
}
