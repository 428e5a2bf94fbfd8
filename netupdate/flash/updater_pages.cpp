#include "netupdate/flash/updater_pages.h"

#include "core/strings/hii_strings.h"
#include "frontend/files/browser_style.h"
#include "frontend/nodes/node_widgets.h"
#include "frontend/nodes/screens.h"
#include "frontend/texts.h"
#include "platform/build_settings.h"
#include "platform/protocol.h"
#include "platform/protocols/flash.h"
#include "resources/strings/updater.h"

UI_NODE* gFlashUpdaterTree = nullptr;
UI_NODE* gUpdateMethodTree = nullptr;

namespace {

using namespace updater_node;
namespace style = browser_style;

constexpr NodeName INTERNET_PANE = UpdaterNodeName(13);
constexpr NodeName STORAGE_HEADING = UpdaterNodeName(16);
constexpr NodeName DRIVE_PANE = UpdaterNodeName(19);
constexpr NodeName FOLDER_PANE = UpdaterNodeName(20);
constexpr NodeName EXIT_PANE = UpdaterNodeName(35);

constexpr NodeName METHOD_PANEL = UpdaterNodeName(40);
constexpr NodeName METHOD_BUTTONS = UpdaterNodeName(44);

constexpr uint32_t FULL_PERCENT = 100;

inline constexpr theme::Style INTERNET_PANE_STYLE = {style::PANE_KEYS, Box(842, 78, 150, 20)};
inline constexpr theme::Style INTERNET_BUTTON_STYLE = {theme::TEXT_BUTTON,
                                                       Box(0, 0, 150, 20),
                                                       {PROP_TEXT_ALIGN, ALIGN_END},
                                                       {PROP_TEXT_COLOR, theme::TEXT},
                                                       {PROP_TEXT_COLOR_FOCUSED, theme::ACCENT},
                                                       {PROP_TEXT_COLOR_HOVER, theme::ACCENT}};
inline constexpr theme::Style SEPARATOR = {Box(32, 104, 960, 10), {PROP_TEXT_COLOR, theme::HAIRLINE}};
inline constexpr theme::Style STORAGE_HEADING_PANE = {Box(32, 74, 400, 26)};
inline constexpr theme::Style STORAGE_ICON = {Box(0, 4, 18, 18), {PROP_IMAGE_ID, PICTURE_STORAGE_ICON}};
inline constexpr theme::Style STORAGE_TITLE = {style::HEADING, Box(26, 0, 370, 26)};

// The panes end above the line that describes the chosen file.
inline constexpr theme::Style DRIVE_PANE_STYLE = {style::DRIVE_PANE, Size(200, 278)};
inline constexpr theme::Style FOLDER_PANE_STYLE = {style::FOLDER_PANE, Size(744, 278)};
inline constexpr theme::Style DRIVE_LIST_STYLE = {style::DRIVE_LIST, Size(200, 270)};
inline constexpr theme::Style FOLDER_LIST_STYLE = {style::FOLDER_LIST, Size(744, 270)};

inline constexpr theme::Style FILE_PANEL = {Box(32, 532, 960, 48), {PROP_BACK_COLOR, theme::PANEL}};
inline constexpr theme::Style FILE_ICON = {Box(16, 15, 18, 18), {PROP_IMAGE_ID, PICTURE_INFORMATION_ICON}};
inline constexpr theme::Style FILE_TITLE = {
    style::LABEL, Box(42, 0, 180, 48), {PROP_FONT_SIZE, 16}, {PROP_TEXT_COLOR, theme::ACCENT}};
inline constexpr theme::Style FILE_MODEL = {style::LABEL, Box(226, 0, 290, 48)};
inline constexpr theme::Style FILE_VERSION = {style::LABEL, Box(526, 0, 200, 48)};
inline constexpr theme::Style FILE_DATE = {style::LABEL, Box(736, 0, 210, 48)};

inline constexpr theme::Style PROCESSING = {style::LABEL, Box(32, 620, 800, 26), {PROP_FONT_SIZE, 16}};
inline constexpr theme::Style PROGRESS = {Box(32, 656, 800, 24), {PROP_BACK_COLOR, theme::FIELD}};

constexpr LAYOUT_NODE_RECORD UPDATER_LAYOUT[] = {
    {.Name = PAGE, .Content = CONTENT_UPDATER_FRAME, .Handler = OnUpdaterKey, .Style = {style::PAGE}},
    {.Name = UpdaterNodeName(1), .Parent = PAGE, .Widget = WIDGET_TYPE_IMAGE, .Style = {style::BACKGROUND}},
    {.Name = LOGO, .Parent = PAGE, .Widget = WIDGET_TYPE_IMAGE, .Style = {style::LOGO}},
    {.Name = UpdaterNodeName(3), .Parent = PAGE, .Widget = WIDGET_TYPE_IMAGE, .Style = {style::IDENTITY_PANEL}},
    {.Name = UpdaterNodeName(4),
     .Parent = PAGE,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_UPDATER_TITLE,
     .Style = {style::TITLE}},
    {.Name = UpdaterNodeName(5),
     .Parent = PAGE,
     .Widget = WIDGET_TYPE_IMAGE,
     .Style = {style::TITLE_ICON, {PROP_IMAGE_ID, PICTURE_UPDATER_ICON}}},
    {.Name = UpdaterNodeName(6),
     .Parent = PAGE,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_UPDATER_FLASH,
     .Style = {style::IDENTITY_TITLE}},
    {.Name = UpdaterNodeName(7),
     .Parent = PAGE,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_UPDATER_MODEL_LINE,
     .Style = {style::IDENTITY_MODEL}},
    {.Name = UpdaterNodeName(8),
     .Parent = PAGE,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_UPDATER_VERSION_LINE,
     .Style = {style::IDENTITY_VERSION}},
    {.Name = UpdaterNodeName(9),
     .Parent = PAGE,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_UPDATER_DATE_LINE,
     .Style = {style::IDENTITY_DATE}},
    {.Name = PATH_LINE,
     .Parent = PAGE,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_UPDATER_PATH_LINE,
     .Style = {style::PATH_LINE}},
    {.Name = UpdaterNodeName(11),
     .Parent = PAGE,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_UPDATER_DRIVE,
     .Style = {style::DRIVE_HEADING}},
    {.Name = UpdaterNodeName(12),
     .Parent = PAGE,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_UPDATER_FOLDER,
     .Style = {style::FOLDER_HEADING}},
    {.Name = INTERNET_PANE, .Parent = PAGE, .Style = {INTERNET_PANE_STYLE}},
    {.Name = INTERNET_BUTTON,
     .Parent = INTERNET_PANE,
     .Widget = WIDGET_TYPE_PUSH_BUTTON,
     .Content = CONTENT_TOOL_BUTTON,
     .Text = STRING_UPDATER_INTERNET_BUTTON,
     .Handler = OnInternetButton,
     .Style = {INTERNET_BUTTON_STYLE}},
    {.Name = UpdaterNodeName(15), .Parent = PAGE, .Widget = WIDGET_TYPE_SEPARATOR, .Style = {SEPARATOR}},
    {.Name = STORAGE_HEADING, .Parent = PAGE, .Style = {STORAGE_HEADING_PANE}},
    {.Name = UpdaterNodeName(17), .Parent = STORAGE_HEADING, .Widget = WIDGET_TYPE_IMAGE, .Style = {STORAGE_ICON}},
    {.Name = UpdaterNodeName(18),
     .Parent = STORAGE_HEADING,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_UPDATER_STORAGE,
     .Style = {STORAGE_TITLE}},
    {.Name = DRIVE_PANE, .Parent = PAGE, .Style = {DRIVE_PANE_STYLE}},
    {.Name = FOLDER_PANE, .Parent = PAGE, .Style = {FOLDER_PANE_STYLE}},
    {.Name = DRIVE_LIST,
     .Parent = DRIVE_PANE,
     .Widget = WIDGET_TYPE_LIST_BOX,
     .Content = CONTENT_TOOL_LIST,
     .Handler = OnFlashVolumeSelected,
     .Display = DISPLAY_STYLE_OPTION,
     .Style = {DRIVE_LIST_STYLE}},
    {.Name = FILE_LIST,
     .Parent = FOLDER_PANE,
     .Widget = WIDGET_TYPE_LIST_BOX,
     .Content = CONTENT_TOOL_LIST,
     .Handler = OnFlashFileSelected,
     .Display = DISPLAY_STYLE_OPTION,
     .Style = {FOLDER_LIST_STYLE}},
    {.Name = FILE_INFORMATION, .Parent = PAGE, .Style = {FILE_PANEL}},
    {.Name = UpdaterNodeName(24), .Parent = FILE_INFORMATION, .Widget = WIDGET_TYPE_IMAGE, .Style = {FILE_ICON}},
    {.Name = UpdaterNodeName(25),
     .Parent = FILE_INFORMATION,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_UPDATER_FILE,
     .Style = {FILE_TITLE}},
    {.Name = UpdaterNodeName(26),
     .Parent = FILE_INFORMATION,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_UPDATER_FILE_MODEL_LINE,
     .Style = {FILE_MODEL}},
    {.Name = UpdaterNodeName(27),
     .Parent = FILE_INFORMATION,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_UPDATER_FILE_VERSION_LINE,
     .Style = {FILE_VERSION}},
    {.Name = UpdaterNodeName(28),
     .Parent = FILE_INFORMATION,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_UPDATER_FILE_DATE_LINE,
     .Style = {FILE_DATE}},
    {.Name = HELP_PANE, .Parent = PAGE, .Style = {style::HELP_PANE}},
    {.Name = UpdaterNodeName(30), .Parent = HELP_PANE, .Widget = WIDGET_TYPE_IMAGE, .Style = {style::HELP_ICON}},
    {.Name = UpdaterNodeName(31),
     .Parent = HELP_PANE,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_UPDATER_HELP,
     .Style = {style::HELP_HEADING}},
    {.Name = UpdaterNodeName(32),
     .Parent = HELP_PANE,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_UPDATER_KEY_HELP,
     .Style = {style::HELP_TEXT}},
    {.Name = PROCESSING_LINE,
     .Parent = PAGE,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_UPDATER_PROCESSING_LINE,
     .Style = {PROCESSING}},
    {.Name = PROGRESS_BAR,
     .Parent = PAGE,
     .Widget = WIDGET_TYPE_LEVEL_BAR,
     .Content = CONTENT_PROGRESS,
     .Display = DISPLAY_STYLE_INT64,
     .Style = {PROGRESS}},
    {.Name = EXIT_PANE, .Parent = PAGE, .Style = {style::EXIT_PANE}},
    {.Name = UpdaterNodeName(36),
     .Parent = EXIT_PANE,
     .Widget = WIDGET_TYPE_PUSH_BUTTON,
     .Text = STRING_UPDATER_EXIT,
     .Handler = ExitFlashUpdaterAction,
     .Style = {theme::BUTTON}},
};
static_assert(std::size(UPDATER_LAYOUT) == 37);

inline constexpr theme::Style METHOD_BAND = {theme::DIALOG_BAND, theme::Band(300)};
inline constexpr theme::Style METHOD_BUTTON = {theme::CHOICE_BUTTON, Size(190, 35)};

constexpr LAYOUT_NODE_RECORD METHOD_LAYOUT[] = {
    {.Name = METHOD_DIALOG,
     .Widget = WIDGET_TYPE_POPUP_PAGE,
     .Content = CONTENT_DIALOG_FRAME,
     .Style = {FULL_SCREEN, {PROP_PAGE_KEY_MODE, PAGE_KEYS_TAB_CYCLES}}},
    {.Name = UpdaterNodeName(39), .Parent = METHOD_DIALOG, .Widget = WIDGET_TYPE_IMAGE, .Style = {theme::DIALOG_DIM}},
    {.Name = METHOD_PANEL, .Parent = METHOD_DIALOG, .Style = {METHOD_BAND}},
    {.Name = UpdaterNodeName(41),
     .Parent = METHOD_PANEL,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_UPDATE_METHOD_TITLE,
     .Style = {theme::DIALOG_TITLE, At(225, 10), {PROP_WIDTH, 600}}},
    {.Name = UpdaterNodeName(42),
     .Parent = METHOD_PANEL,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_UPDATE_METHOD_TEXT,
     .Style = {theme::DIALOG_TEXT, At(225, 50), {PROP_WIDTH, 600}}},
    {.Name = UpdaterNodeName(43),
     .Parent = METHOD_PANEL,
     .Widget = WIDGET_TYPE_SEPARATOR,
     .Style = {theme::DIALOG_SEPARATOR, At(256, 90)}},
    {.Name = METHOD_BUTTONS, .Parent = METHOD_PANEL, .Style = {Box(225, 130, 600, 40)}},
    {.Name = STORAGE_METHOD_BUTTON,
     .Parent = METHOD_BUTTONS,
     .Widget = WIDGET_TYPE_PUSH_BUTTON,
     .Text = STRING_UPDATE_METHOD_STORAGE,
     .Handler = OnStorageMethodButton,
     .Style = {METHOD_BUTTON, At(60, 0)}},
    {.Name = UpdaterNodeName(46),
     .Parent = METHOD_BUTTONS,
     .Widget = WIDGET_TYPE_IMAGE,
     .Style = {Box(299, 6, 2, 23), {PROP_BACK_COLOR, theme::DIALOG_RULE}}},
    {.Name = INTERNET_METHOD_BUTTON,
     .Parent = METHOD_BUTTONS,
     .Widget = WIDGET_TYPE_PUSH_BUTTON,
     .Text = STRING_UPDATE_METHOD_INTERNET,
     .Handler = OnInternetMethodButton,
     .Style = {METHOD_BUTTON, At(350, 0)}},
    {.Name = NEXT_BUTTON,
     .Parent = METHOD_PANEL,
     .Widget = WIDGET_TYPE_PUSH_BUTTON,
     .Text = STRING_UPDATE_METHOD_NEXT,
     .Handler = OnUpdateMethodNext,
     .Style = {theme::BUTTON, At(660, 230)}},
};
static_assert(std::size(METHOD_LAYOUT) == 11);

void Refresh(NodeName name) {
    UI_NODE* node = gFlashUpdaterTree != nullptr ? FindNodeById(*gFlashUpdaterTree, name.Key) : nullptr;
    if (node == nullptr)
        return;
    node->Raise(NODE_DIRTY_REBUILD);
    if (node->View)
        UpdateNodeTree(gFlashUpdaterTree);
}

std::u16string Text(EFI_STRING_ID id) {
    return EngineText(id);
}

} // namespace

void BuildFlashUpdaterPage(bool withDrives, bool withLogo) {
    std::vector<LAYOUT_NODE_RECORD> layout(std::begin(UPDATER_LAYOUT), std::end(UPDATER_LAYOUT));
    if (!withLogo)
        layout = RemoveLayoutEntry(layout, LOGO);
    if (!withDrives)
        layout = RemoveLayoutEntry(RemoveLayoutEntry(layout, DRIVE_LIST), FILE_LIST);
    InstallNodeTree(gFlashUpdaterTree, BuildLayoutTree(layout));
    SetUpdaterLine(STRING_UPDATER_INTERNET_BUTTON, Text(STRING_UPDATER_INTERNET_OFFLINE), INTERNET_BUTTON);
}

void BuildUpdateMethodPage() {
    InstallNodeTree(gUpdateMethodTree, BuildLayoutTree(METHOD_LAYOUT));
}

void ShowChosenUpdateMethod(UpdateMethod method) {
    if (gUpdateMethodTree == nullptr)
        return;
    UI_NODE* const methods[] = {&NodeNamed(*gUpdateMethodTree, STORAGE_METHOD_BUTTON),
                                &NodeNamed(*gUpdateMethodTree, INTERNET_METHOD_BUTTON)};
    const size_t chosen = method == UpdateMethod::Storage    ? 0
                          : method == UpdateMethod::Internet ? 1
                                                             : std::size(methods);
    ShowChoice(methods, chosen, NodeNamed(*gUpdateMethodTree, NEXT_BUTTON));
}

void SetUpdaterLine(EFI_STRING_ID line, std::u16string_view text, NodeName node) {
    HiiSetStringPrint(gEngineHiiHandle, line, u"%s", text);
    Refresh(node);
}

void ShowCurrentFirmwareInfo() {
    if (!IsProtocolInstalled(FLASH_PROTOCOL::GUID))
        return;
    const auto* flash = LocateProtocol<FLASH_PROTOCOL>();
    const std::string_view version = FIRMWARE_VERSION;
    HiiSetStringPrint(gEngineHiiHandle, STRING_UPDATER_MODEL_LINE, u"%s %a", Text(STRING_UPDATER_MODEL),
                      flash->StatusBlock->ModelName);
    HiiSetStringPrint(gEngineHiiHandle, STRING_UPDATER_VERSION_LINE, u"%s %a%a", Text(STRING_UPDATER_VERSION),
                      version.substr(0, 2), version.substr(2));
    HiiSetStringPrint(gEngineHiiHandle, STRING_UPDATER_DATE_LINE, u"%s%a", Text(STRING_UPDATER_DATE),
                      std::string_view(FIRMWARE_DATE));
}

void ShowImageFileInfo() {
    const auto* flash = LocateProtocol<FLASH_PROTOCOL>();
    if (flash == nullptr)
        return;
    const FLASH_STATUS_BLOCK& status = *flash->StatusBlock;
    HiiSetStringPrint(gEngineHiiHandle, STRING_UPDATER_FILE_MODEL_LINE, u"%s%a", Text(STRING_UPDATER_MODEL),
                      status.ModelName);
    HiiSetStringPrint(gEngineHiiHandle, STRING_UPDATER_FILE_VERSION_LINE, u"%s%a%a", Text(STRING_UPDATER_VERSION),
                      status.VersionHigh, status.VersionLow);
    HiiSetStringPrint(gEngineHiiHandle, STRING_UPDATER_FILE_DATE_LINE, u"%s%a", Text(STRING_UPDATER_DATE),
                      status.BuildDate);
    Refresh(FILE_INFORMATION);
}

void ForgetImageFileInfo() {
    for (const EFI_STRING_ID line :
         {STRING_UPDATER_FILE_MODEL_LINE, STRING_UPDATER_FILE_VERSION_LINE, STRING_UPDATER_FILE_DATE_LINE})
        HiiSetStringPrint(gEngineHiiHandle, line, u"%s", u"");
    Refresh(FILE_INFORMATION);
}

void ShowFlashProgress() {
    SetUpdaterLine(STRING_UPDATER_PROCESSING_LINE, Text(STRING_UPDATER_PROCESSING), PROCESSING_LINE);
    if (UI_NODE* help = FindNodeById(*gFlashUpdaterTree, HELP_PANE.Key))
        DetachNodeTreeWidgets(*help);
    SetFlashProgress(0, 0);
    SetFlashProgressVisible(true);
    PaintScreenNow();
}

void HideFlashProgress() {
    SetUpdaterLine(STRING_UPDATER_PROCESSING_LINE, u"", PROCESSING_LINE);
    SetFlashProgressVisible(false);
    ShowPage(gFlashUpdaterTree);
}

void SetFlashProgressVisible(bool visible) {
    CView* bar = gFlashUpdaterTree != nullptr ? NodeNamed(*gFlashUpdaterTree, PROGRESS_BAR).View.Get() : nullptr;
    if (bar == nullptr)
        return;
    bar->SetVisible(visible);
    if (visible)
        bar->BringToFront();
    else
        bar->SendToBack();
}

void SetFlashProgress(uint32_t done, uint32_t total) {
    UI_NODE& bar = NodeNamed(*gFlashUpdaterTree, PROGRESS_BAR);
    bar.Item.Number = total == 0 ? 0 : static_cast<uint16_t>(uint64_t{done} * FULL_PERCENT / total);
    bar.Raise(NODE_DIRTY_VALUE);
    UpdateNodeTree(gFlashUpdaterTree);
}
