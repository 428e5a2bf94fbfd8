#include "frontend/profiles/profile_page.h"

#include "core/strings/hii_strings.h"
#include "frontend/board_info/working_values.h"
#include "frontend/dialogs/edit_box.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/files/browser_style.h"
#include "frontend/files/folder_view.h"
#include "frontend/files/usb_messages.h"
#include "frontend/nodes/screens.h"
#include "frontend/profiles/text_export.h"
#include "gui/app/application.h"
#include "platform/build_settings.h"
#include "platform/protocols/post_boxes.h"
#include "platform/protocols/setup_variable.h"
#include "resources/strings/dialogs.h"
#include "resources/strings/profiles.h"

namespace {

constexpr size_t MAX_NAME_LENGTH = 20;

// Node ids and keys both count up from the page's.
constexpr uint32_t PAGE_NODE_ID = 0xAB000;
constexpr uint32_t PAGE_NODE_KEY = 0xAB800;

constexpr NodeName Name(uint32_t number) {
    return {PAGE_NODE_ID + number, PAGE_NODE_KEY + number};
}

constexpr NodeName PAGE = Name(0x00);
constexpr NodeName LOGO = Name(0x03);
constexpr NodeName PATH_LINE = Name(0x0A);
constexpr NodeName DRIVE_PANE = Name(0x0D);
constexpr NodeName FOLDER_PANE = Name(0x0E);
constexpr NodeName DRIVE_LIST = Name(0x0F);
constexpr NodeName FILE_LIST = Name(0x10);
constexpr NodeName HELP_PANE = Name(0x11);
constexpr NodeName EXIT_PANE = Name(0x15);

UI_NODE* gProfilePage = nullptr;
PROFILE_SERIALIZER gSerializer = nullptr;
FolderView gFolder(u".cmo", u".CMO");

void ShowNotice(EFI_STRING_ID text) {
    ShowMessageBoxIds(STRING_PROFILE_TITLE, text, POST_MSGBOX_OK);
}

bool Confirm(EFI_STRING_ID title, EFI_STRING_ID text) {
    return ShowMessageBoxIds(title, text, POST_MSGBOX_YES_NO) == POST_MSGBOX_FIRST_BUTTON;
}

void SetLine(EFI_STRING_ID line, const char16_t* format, EFI_STRING_ID label, FormatArgument value) {
    HiiSetStringPrint(gEngineHiiHandle, line, format, EngineText(label), value);
}

// The drive list marks the drive whose folder the file list shows, not merely the one clicked last.
void ChooseShownDrive() {
    if (const std::optional<size_t> shown = gFolder.FindVolume(gFileSystemVolumes.UsbNames))
        NodeNamed(*gProfilePage, DRIVE_LIST).Item.As<ITEM_STRING_LIST>().Selected = static_cast<uint16_t>(*shown);
}

// False, and no change, when the folder cannot be read.
bool FillProfileFileList() {
    std::optional<std::vector<std::u16string>> rows = gFolder.ReadRows();
    if (!rows)
        return false;
    SetLine(STRING_PROFILE_PATH_LINE, u"%s%s", STRING_PROFILE_PATH, std::u16string_view(gFolder.Path()));
    NodeNamed(*gProfilePage, PATH_LINE).Raise(NODE_DIRTY_VALUE);

    UI_NODE& list = NodeNamed(*gProfilePage, FILE_LIST);
    list.Item.As<ITEM_STRING_LIST>() = {.Strings = std::move(*rows)};
    ChooseShownDrive();
    if (list.View) {
        gProfilePage->Raise(NODE_DIRTY_REBUILD);
        ShowPage(gProfilePage, &list);
    }
    return true;
}

// The path must go on matching the rows, also when the other folder cannot be read, as on a stick that was pulled.
void OpenFolder(const FolderView& folder) {
    const FolderView previous = std::exchange(gFolder, folder);
    if (!FillProfileFileList()) {
        gFolder = previous;
        ChooseShownDrive();
        ShowNotice(STRING_PROFILE_TOOL_NEEDS_DRIVE);
    }
}

void ExitProfileTool() {
    if (Confirm(STRING_PROFILE_CONFIRM_EXIT, STRING_PROFILE_EXIT_TEXT))
        EndModalDialog();
}

void LoadProfile(const std::u16string& path) {
    const FileHandle file = OpenVolumeFile(gFileSystemVolumes, path, EFI_FILE_MODE_READ);
    PoolBytes contents = file ? ReadWholeFile(*file) : PoolBytes();
    if (contents.empty()) {
        ShowNotice(STRING_PROFILE_READ_FAILED);
        if (!file)
            EndModalDialog();
        return;
    }
    size_t size = contents.size();
    void* buffer = contents.data();
    const EFI_STATUS status = gSerializer(PROFILE_SERIALIZER_LOAD, &size, &buffer);
    ShowNotice(EFI_ERROR(status) ? STRING_PROFILE_LOAD_FAILED : STRING_PROFILE_LOADED);
}

// Nothing when the user gives no name, or one that would lead out of the folder.
std::optional<std::u16string> AskForPath(EFI_STRING_ID prompt, std::u16string_view suffix) {
    char16_t typed[MAX_NAME_LENGTH + 1]{};
    ShowEditBox(gEngineHiiHandle, STRING_PROFILE_TITLE, prompt, typed, MAX_NAME_LENGTH);
    const std::u16string_view name = typed;
    if (name.empty())
        return std::nullopt;
    if (name.find_first_of(u"\\/:") != name.npos) {
        ShowNotice(STRING_PROFILE_BAD_NAME);
        return std::nullopt;
    }
    return FormatText(u"%s%s%s", gFolder.Path(), name, suffix);
}

void SaveFile(const std::u16string& path, ByteSpan contents) {
    FileHandle file = OpenVolumeFile(gFileSystemVolumes, path, FILE_MODE_CREATE);
    if (!file) {
        ShowMessageBoxIdText(STRING_PROFILE_SHORT_TITLE, CannotCreateFileText(), POST_MSGBOX_OK);
        EndModalDialog();
        return;
    }
    if (EFI_ERROR(WriteFileAt(std::move(file), contents)))
        ShowNotice(STRING_PROFILE_SAVE_FAILED);
    else
        ShowMessageBoxIdText(STRING_PROFILE_SAVED_TITLE, FormatText(EngineText(STRING_PROFILE_SAVED_AS), path),
                             POST_MSGBOX_OK);
    FillProfileFileList();
}

void SaveProfile() {
    const std::optional<std::u16string> path = AskForPath(STRING_PROFILE_SAVE_PROMPT, u".CMO");
    if (!path)
        return;
    size_t size = 0;
    void* buffer = nullptr;
    if (EFI_ERROR(gSerializer(PROFILE_SERIALIZER_SAVE, &size, &buffer)) || buffer == nullptr || size == 0)
        ShowNotice(STRING_PROFILE_SAVE_FAILED);
    else
        SaveFile(*path, {static_cast<const uint8_t*>(buffer), size});
}

void ExportSettingsText() {
    const std::optional<std::u16string> path = AskForPath(STRING_PROFILE_EXPORT_PROMPT, u"_setting.txt");
    const std::u16string text = path ? BuildSettingsTextExport() : std::u16string();
    if (!text.empty())
        SaveFile(*path, BytesOfElements(text));
}

void SaveProfileKeyHandler() {
    const KEY_CODE_RECORD key = CGuiApplication::GetInstance().GetKeyRecord();
    if (key.ScanCode == SCAN_ESC)
        ExitProfileTool();
    else if (key.ScanCode == SCAN_F2 && (key.ShiftState & ANY_CONTROL_PRESSED) != 0)
        ExportSettingsText();
    else if (key.ScanCode == SCAN_F2)
        SaveProfile();
}

void SelectProfileDrive(const NodeEvent& event) {
    const std::vector<std::u16string>& drives = gFileSystemVolumes.UsbNames;
    if (event.value == LIST_REQUEST_FILL) {
        event.node.Item.As<ITEM_STRING_LIST>().Strings = drives;
    } else if (event.value == LIST_REQUEST_CANCEL) {
        ExitProfileTool();
    } else if (event.value && static_cast<size_t>(*event.value) < drives.size()) {
        FolderView root = gFolder;
        root.SetPath(drives[*event.value]);
        OpenFolder(root);
    }
}

void OpenEntry(size_t row) {
    const std::optional<DIRECTORY_ENTRY> entry = gFolder.ReadEntry(row);
    if (!entry) {
        ShowNotice(STRING_PROFILE_READ_FAILED);
    } else if (entry->IsDirectory) {
        FolderView inner = gFolder;
        inner.Enter(*entry);
        OpenFolder(inner);
    } else if (Confirm(STRING_PROFILE_TITLE, STRING_PROFILE_CONFIRM_LOAD)) {
        LoadProfile(gFolder.Path() + entry->Name);
    }
}

void LoadProfileFromFile(const NodeEvent& event) {
    if (event.value == LIST_REQUEST_CANCEL)
        ExitProfileTool();
    else if (event.value >= 0)
        OpenEntry(static_cast<size_t>(*event.value));
}

bool IsBrandLogoHidden() {
    const auto* setup = FindWorkingRecord<SETUP_VARIABLE>(SETUP_VARIABLE_NAME, SETUP_VARIABLE_GUID);
    return setup != nullptr && setup->HideBrandLogo != 0;
}

namespace style = browser_style;

constexpr LAYOUT_NODE_RECORD LAYOUT[] = {
    {.Name = PAGE, .Content = CONTENT_PROFILE_FRAME, .Handler = SaveProfileKeyHandler, .Style = {style::PAGE}},
    {.Name = Name(0x01), .Parent = PAGE, .Widget = WIDGET_TYPE_IMAGE, .Style = {style::BACKGROUND}},
    {.Name = LOGO, .Parent = PAGE, .Widget = WIDGET_TYPE_IMAGE, .Style = {style::LOGO}},
    {.Name = Name(0x04),
     .Parent = PAGE,
     .Widget = WIDGET_TYPE_IMAGE,
     .Style = {style::TITLE_ICON, {PROP_IMAGE_ID, PICTURE_PROFILE_ICON}}},
    {.Name = Name(0x17),
     .Parent = PAGE,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_PROFILE_SHORT_TITLE,
     .Style = {style::TITLE}},
    {.Name = Name(0x02),
     .Parent = PAGE,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_PROFILE_INTRODUCTION,
     .Style = {style::INTRODUCTION}},
    {.Name = Name(0x05), .Parent = PAGE, .Widget = WIDGET_TYPE_IMAGE, .Style = {style::IDENTITY_PANEL}},
    {.Name = Name(0x06),
     .Parent = PAGE,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_PROFILE_FLASH,
     .Style = {style::IDENTITY_TITLE}},
    {.Name = Name(0x07),
     .Parent = PAGE,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_PROFILE_MODEL_LINE,
     .Style = {style::IDENTITY_MODEL}},
    {.Name = Name(0x08),
     .Parent = PAGE,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_PROFILE_VERSION_LINE,
     .Style = {style::IDENTITY_VERSION}},
    {.Name = Name(0x09),
     .Parent = PAGE,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_PROFILE_DATE_LINE,
     .Style = {style::IDENTITY_DATE}},
    {.Name = PATH_LINE,
     .Parent = PAGE,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_PROFILE_PATH_LINE,
     .Style = {style::PATH_LINE}},
    {.Name = Name(0x0B),
     .Parent = PAGE,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_PROFILE_DRIVE,
     .Style = {style::DRIVE_HEADING}},
    {.Name = Name(0x0C),
     .Parent = PAGE,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_PROFILE_FOLDER,
     .Style = {style::FOLDER_HEADING}},
    {.Name = DRIVE_PANE, .Parent = PAGE, .Style = {style::DRIVE_PANE}},
    {.Name = FOLDER_PANE, .Parent = PAGE, .Style = {style::FOLDER_PANE}},
    {.Name = DRIVE_LIST,
     .Parent = DRIVE_PANE,
     .Widget = WIDGET_TYPE_LIST_BOX,
     .Content = CONTENT_TOOL_LIST,
     .Handler = SelectProfileDrive,
     .Display = DISPLAY_STYLE_OPTION,
     .Style = {style::DRIVE_LIST}},
    {.Name = FILE_LIST,
     .Parent = FOLDER_PANE,
     .Widget = WIDGET_TYPE_LIST_BOX,
     .Content = CONTENT_TOOL_LIST,
     .Handler = LoadProfileFromFile,
     .Style = {style::FOLDER_LIST}},
    {.Name = HELP_PANE, .Parent = PAGE, .Style = {style::HELP_PANE}},
    {.Name = Name(0x12), .Parent = HELP_PANE, .Widget = WIDGET_TYPE_IMAGE, .Style = {style::HELP_ICON}},
    {.Name = Name(0x13),
     .Parent = HELP_PANE,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_PROFILE_HELP,
     .Style = {style::HELP_HEADING}},
    {.Name = Name(0x14),
     .Parent = HELP_PANE,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_PROFILE_KEY_HELP,
     .Style = {style::HELP_TEXT}},
    {.Name = EXIT_PANE, .Parent = PAGE, .Style = {style::EXIT_PANE}},
    {.Name = Name(0x16),
     .Parent = EXIT_PANE,
     .Widget = WIDGET_TYPE_PUSH_BUTTON,
     .Text = STRING_PROFILE_EXIT,
     .Handler = ExitProfileTool,
     .Style = {theme::BUTTON}},
};

} // namespace

UI_NODE* OpenProfileFileDialog(PROFILE_SERIALIZER serializer) {
    if (EFI_ERROR(ScanFileSystems()) || gFileSystemVolumes.UsbCount() == 0) {
        FreeFileSystemList();
        return nullptr;
    }
    gSerializer = serializer;
    gFolder.SetPath(gFileSystemVolumes.UsbNames.front());
    SetLine(STRING_PROFILE_PATH_LINE, u"%s%s", STRING_PROFILE_PATH, std::u16string_view(gFolder.Path()));
    SetLine(STRING_PROFILE_MODEL_LINE, u"%s %a", STRING_PROFILE_MODEL, BOARD_MODEL);
    SetLine(STRING_PROFILE_VERSION_LINE, u"%s %a", STRING_PROFILE_VERSION, FIRMWARE_VERSION);
    SetLine(STRING_PROFILE_DATE_LINE, u"%s%a", STRING_PROFILE_DATE, FIRMWARE_DATE);

    InstallNodeTree(gProfilePage,
                    IsBrandLogoHidden() ? BuildLayoutTree(RemoveLayoutEntry(LAYOUT, LOGO)) : BuildLayoutTree(LAYOUT));
    FillProfileFileList();
    return gProfilePage;
}
