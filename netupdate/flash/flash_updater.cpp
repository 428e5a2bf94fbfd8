#include "netupdate/flash/flash_updater.h"

#include "core/front_end.h"
#include "core/post/update_request.h"
#include "frontend/board_info/update_capsule.h"
#include "frontend/board_info/working_values.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/files/folder_view.h"
#include "frontend/nodes/screens.h"
#include "frontend/texts.h"
#include "frontend/updater.h"
#include "gui/app/application.h"
#include "netupdate/flash/flash_image.h"
#include "netupdate/flash/flash_writer.h"
#include "netupdate/flash/updater_pages.h"
#include "platform/debug.h"
#include "platform/hob.h"
#include "platform/protocol.h"
#include "platform/protocols/setup_variable.h"
#include "platform/variables.h"
#include "resources/strings/updater.h"

namespace {

using namespace updater_node;

constexpr char16_t FIRST_VOLUME[] = u"fs0:\\";
constexpr uint8_t TPM_IN_USE = 1;

FolderView gFlashFolder(u".cap", u".CAP");
UpdateMethod gUpdateMethodChoice = UpdateMethod::None;
INTERNET_UPDATE_ENTRY gInternetUpdate{};

// What was on the screen when the updater opened.
UI_NODE* gPageBeforeUpdater = nullptr;
const UI_NODE_INFO* gFocusBeforeUpdater = nullptr;

bool Confirm(EFI_STRING_ID title, EFI_STRING_ID text) {
    return ShowMessageBoxIds(title, text, POST_MSGBOX_YES_NO) == POST_MSGBOX_FIRST_BUTTON;
}

void Tell(EFI_STRING_ID title, EFI_STRING_ID text) {
    DebugPrint("Updater: %s\n", EngineText(text));
    ShowMessageBoxIds(title, text, POST_MSGBOX_OK);
}

void ChooseUpdateMethod(UpdateMethod method) {
    gUpdateMethodChoice = method;
    ShowChosenUpdateMethod(method);
}

void ShowUpdaterPage() {
    ShowPage(gFlashUpdaterTree);
}

void SetPathLine(std::u16string_view path) {
    SetUpdaterLine(STRING_UPDATER_PATH_LINE, EngineText(STRING_UPDATER_PATH) + std::u16string(path), PATH_LINE);
}

bool IsBootModeOneOf(std::initializer_list<uint32_t> modes) {
    return std::ranges::count(modes, GetBootMode()) != 0;
}

std::optional<SETUP_VARIABLE> ReadStoredSetup() {
    return ReadVariableAs<SETUP_VARIABLE>(SETUP_VARIABLE_NAME, SETUP_VARIABLE_GUID);
}

// The drive list marks the drive whose folder the file list shows, not merely the one clicked last.
void ChooseShownDrive() {
    UI_NODE* drives = FindNodeById(*gFlashUpdaterTree, DRIVE_LIST.Key);
    const std::optional<size_t> shown = gFlashFolder.FindVolume(gFileSystemVolumes.Names);
    if (drives != nullptr && shown)
        drives->Item.As<ITEM_STRING_LIST>().Selected = static_cast<uint16_t>(*shown);
}

// False, and no change, when the folder cannot be read.
bool FillFlashFileList() {
    std::optional<std::vector<std::u16string>> rows = gFlashFolder.ReadRows();
    if (!rows)
        return false;
    DebugPrint("Updater: folder %s lists %d entries\n", gFlashFolder.Path(), rows->size());
    UI_NODE& list = NodeNamed(*gFlashUpdaterTree, FILE_LIST);
    list.Item.As<ITEM_STRING_LIST>() = {.Strings = std::move(*rows)};
    ChooseShownDrive();
    gFlashUpdaterTree->Raise(NODE_DIRTY_REBUILD);
    if (list.View) {
        SetPathLine(gFlashFolder.Path());
        ShowPage(gFlashUpdaterTree, &list);
        SetFlashProgressVisible(false);
    }
    return true;
}

// The path must go on matching the rows, also when the other folder cannot be read.
void OpenFolder(const FolderView& folder) {
    const FolderView previous = std::exchange(gFlashFolder, folder);
    if (!FillFlashFileList()) {
        gFlashFolder = previous;
        ChooseShownDrive();
    }
}

[[noreturn]] void ResetNow() {
    gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
    for (;;)
        gBS->Stall(1);
}

void LeaveFlashUpdater() {
    if (!Confirm(STRING_UPDATER_BOX_TITLE, STRING_UPDATER_CONFIRM_LEAVE)) {
        ShowPage(gCurrentPageTree);
        return;
    }
    // When the board started the updater in place of setup, there is no page to go back to: the machine starts afresh,
    // and the boot mode holds for one start only.
    if (IsBootModeOneOf({BOOT_ON_FLASH_UPDATE, BOOT_IN_RECOVERY_MODE}) || gPageBeforeUpdater == nullptr)
        ResetNow();
    SwitchToPage(gPageBeforeUpdater, gFocusBeforeUpdater);
    ChooseUpdateMethod(UpdateMethod::None);
}

// With the security device in use, a disk that it has encrypted would ask for its recovery key after the update.
bool AcceptsEncryptionNotice() {
    const std::optional<SETUP_VARIABLE> stored = ReadStoredSetup();
    const auto* working = FindWorkingRecord<SETUP_VARIABLE>(SETUP_VARIABLE_NAME, SETUP_VARIABLE_GUID);
    if (working == nullptr || working->TpmAbsent != 0 || !stored || stored->TpmSupport != TPM_IN_USE)
        return true;
    return Confirm(STRING_UPDATER_NOTICE_TITLE, STRING_UPDATER_BITLOCKER_NOTICE);
}

void OfferFile(const std::u16string& path) {
    if (!AcceptsEncryptionNotice() || !Confirm(STRING_UPDATER_BOX_TITLE, STRING_UPDATER_CONFIRM_READ)) {
        ShowUpdaterPage();
        return;
    }
    const FileHandle file = OpenVolumeFile(gFileSystemVolumes, path, EFI_FILE_MODE_READ);
    if (!file)
        return;
    const PoolBytes image = ReadWholeFile(*file);
    if (image.empty()) {
        Tell(STRING_UPDATER_BOX_TITLE, STRING_UPDATER_READ_FAILED);
        return;
    }
    DebugPrint("Updater: %s holds %d bytes\n", path, image.size());
    OfferFirmwareImage(image, ImageOrigin::Storage);
}

void OpenEntry(size_t row) {
    const std::optional<DIRECTORY_ENTRY> entry = gFlashFolder.ReadEntry(row);
    if (!entry) {
        FillFlashFileList();
    } else if (entry->IsDirectory) {
        FolderView inner = gFlashFolder;
        inner.Enter(*entry);
        OpenFolder(inner);
    } else {
        OfferFile(gFlashFolder.Path() + entry->Name);
    }
}

std::u16string DescribeOfferedImage(ImageOrigin origin) {
    const FLASH_STATUS_BLOCK& status = *LocateProtocol<FLASH_PROTOCOL>()->StatusBlock;
    DebugPrint("Updater: offers %a version %a%a of %a\n", status.ModelName, status.VersionHigh, status.VersionLow,
               status.BuildDate);
    std::u16string information =
        FormatText(u"%s\n  Model: %a\n  Ver. %a%a\n  Date: %a", EngineText(STRING_UPDATER_IMAGE_INFORMATION),
                   status.ModelName, status.VersionHigh, status.VersionLow, status.BuildDate);
    if (origin == ImageOrigin::Download)
        return EngineText(STRING_UPDATER_DOWNLOADED) + u"\n" + information;
    return information;
}

// The file name that the image would have in the current folder.
void ShowCanonicalFileName() {
    const FLASH_STATUS_BLOCK& status = *LocateProtocol<FLASH_PROTOCOL>()->StatusBlock;
    SetPathLine(FormatText(u"%s%a-VORN-%a%a.CAP", gFlashFolder.Path(), status.ModelName, status.VersionHigh,
                           status.VersionLow));
}

void FlashFromUpdateCapsule() {
    if (!IsBootModeOneOf({BOOT_ON_FLASH_UPDATE}))
        return;
    const ByteSpan image = FindUpdateCapsule();
    DebugPrint("Updater: capsule of %d bytes\n", image.size());
    std::u16string errorText;
    if (image.empty() || EFI_ERROR(PrepareFlashImage(image)) || EFI_ERROR(FlashImage(image, errorText))) {
        Tell(STRING_UPDATER_EMPTY_TITLE, STRING_UPDATER_UPDATE_FAILED);
        return;
    }
    ResetAfterFlash();
}

void StartInternetUpdate() {
    if (gInternetUpdate.Start != nullptr)
        gInternetUpdate.Start();
}

} // namespace

EFI_STATUS FlashUpdaterMain() {
    const bool volumesPresent = !EFI_ERROR(ScanFileSystems()) && gFileSystemVolumes.Count() != 0;
    if (!volumesPresent)
        FreeFileSystemList();
    const std::optional<SETUP_VARIABLE> setup = ReadStoredSetup();

    gFlashFolder.SetPath(FIRST_VOLUME);
    BuildFlashUpdaterPage(volumesPresent, !setup || setup->HideBrandLogo == 0);
    SetPathLine(gFlashFolder.Path());
    ShowCurrentFirmwareInfo();
    ForgetImageFileInfo();
    if (volumesPresent)
        FillFlashFileList();

    gPageBeforeUpdater = gCurrentPageTree;
    gFocusBeforeUpdater = gCurrentFocusInfo;
    ShowUpdaterPage();
    SetFlashProgressVisible(false);
    gCurrentPageTree = gFlashUpdaterTree;
    DebugPrint("Updater: open\n");

    FlashFromUpdateCapsule();
    if (!IsBootModeOneOf({BOOT_ON_FLASH_UPDATE, BOOT_IN_RECOVERY_MODE})) {
        BuildUpdateMethodPage();
        ShowPage(gUpdateMethodTree);
        ShowChosenUpdateMethod(gUpdateMethodChoice);
        DebugPrint("Setup: dialog %s\n", EngineText(STRING_UPDATE_METHOD_TITLE));
    }
    return LogFailure(ClearUpdateRequest(), "Updater: the update request stays set: %r\n");
}

void FlashUpdaterAction() {
    FlashUpdaterMain();
}

EFI_STATUS OfferFirmwareImage(ByteSpan image, ImageOrigin origin) {
    const auto showPage = [] { ShowPage(gCurrentPageTree); };
    EFI_STATUS status = PrepareFlashImage(image);
    if (EFI_ERROR(status)) {
        Tell(STRING_UPDATER_BOX_TITLE,
             status == FLASH_IMAGE_REFUSED ? STRING_UPDATER_NOT_THIS_BOARD : STRING_UPDATER_NOT_FIRMWARE);
        showPage();
        return status;
    }

    ShowImageFileInfo();
    const uint8_t answer =
        ShowMessageBoxIdText(STRING_UPDATER_CONFIRM_UPDATE, DescribeOfferedImage(origin), POST_MSGBOX_YES_NO);
    if (answer != POST_MSGBOX_FIRST_BUTTON) {
        showPage();
        return EFI_ABORTED;
    }
    // From here until the machine resets or the write has failed, no key is read, so that nothing else can start.
    ShowUpdaterPage();
    PaintScreenNow();
    if (origin == ImageOrigin::Storage)
        ShowCanonicalFileName();

    std::u16string errorText;
    status = FlashImage(image, errorText);
    if (!EFI_ERROR(status))
        ResetAfterFlash();
    ShowMessageBoxIdText(STRING_UPDATER_FLASH_FAILED, errorText, POST_MSGBOX_OK);
    HideFlashProgress();
    showPage();
    return status;
}

void ShowInternetConnectionState(bool online) {
    SetUpdaterLine(STRING_UPDATER_INTERNET_BUTTON,
                   EngineText(online ? STRING_UPDATER_INTERNET_ONLINE : STRING_UPDATER_INTERNET_OFFLINE),
                   INTERNET_BUTTON);
}

void SetInternetUpdateEntry(const INTERNET_UPDATE_ENTRY& entry) {
    gInternetUpdate = entry;
}

void OnUpdaterKey() {
    if (CGuiApplication::GetInstance().GetKeyRecord().ScanCode == SCAN_ESC)
        LeaveFlashUpdater();
}

void OnInternetButton(const NodeEvent& event) {
    if (event.code == WIDGET_EVENT_CLICK)
        StartInternetUpdate();
}

void OnFlashVolumeSelected(const NodeEvent& event) {
    if (event.value == LIST_REQUEST_FILL) {
        event.node.Item.As<ITEM_STRING_LIST>().Strings = gFileSystemVolumes.Labels;
    } else if (event.value == LIST_REQUEST_CANCEL) {
        LeaveFlashUpdater();
    } else if (event.value && static_cast<size_t>(*event.value) < gFileSystemVolumes.Count()) {
        FolderView root = gFlashFolder;
        root.SetPath(gFileSystemVolumes.Names[*event.value]);
        OpenFolder(root);
    }
}

void OnFlashFileSelected(const NodeEvent& event) {
    if (gFileSystemVolumes.Count() == 0)
        ScanFileSystems();
    if (event.value == LIST_REQUEST_CANCEL)
        LeaveFlashUpdater();
    else if (event.value >= 0)
        OpenEntry(static_cast<size_t>(*event.value));
}

void ExitFlashUpdaterAction() {
    LeaveFlashUpdater();
}

void OnStorageMethodButton() {
    if (gUpdateMethodChoice != UpdateMethod::Storage) {
        ChooseUpdateMethod(UpdateMethod::Storage);
        return;
    }
    ChooseUpdateMethod(UpdateMethod::None);
    const UI_NODE* drives = FindNodeById(*gFlashUpdaterTree, DRIVE_LIST.Key);
    ShowPage(gFlashUpdaterTree, drives != nullptr && drives->View ? drives : nullptr);
}

void OnInternetMethodButton() {
    if (gUpdateMethodChoice != UpdateMethod::Internet) {
        ChooseUpdateMethod(UpdateMethod::Internet);
        return;
    }
    if (gInternetUpdate.EnableNetworkStack != nullptr && gInternetUpdate.EnableNetworkStack()) {
        ChooseUpdateMethod(UpdateMethod::None);
        StartInternetUpdate();
    }
}

void OnUpdateMethodNext() {
    if (gUpdateMethodChoice == UpdateMethod::Storage) {
        OnStorageMethodButton();
    } else if (gUpdateMethodChoice == UpdateMethod::Internet) {
        OnInternetMethodButton();
    }
}
