#include "frontend/files/screenshot.h"

#include "core/image/bmp_format.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/files/file_system.h"
#include "frontend/files/usb_messages.h"
#include "frontend/nodes/screens.h"
#include "frontend/texts.h"
#include "frontend/theme.h"
#include "gui/app/application.h"
#include "gui/app/compositor.h"
#include "platform/debug.h"
#include "platform/protocols/post_boxes.h"
#include "resources/strings/screenshots.h"
#include "resources/strings/text_mode.h"

namespace {

constexpr uint16_t CENTURY = 2000;
constexpr uint16_t BITS_PER_PIXEL = 32;

UI_NODE* gScreenshotDialog = nullptr;
// Not the tools' list: one of them may be open.
FS_VOLUME_LIST gVolumes;
std::optional<size_t> gChosenDrive;
bool gCapturing = false;

void OnDriveList(const NodeEvent& event) {
    if (event.value == LIST_REQUEST_FILL) {
        event.node.Item.As<ITEM_STRING_LIST>().Strings = gVolumes.UsbLabels;
        return;
    }
    if (event.value >= 0 && static_cast<size_t>(*event.value) < gVolumes.UsbCount())
        gChosenDrive = *event.value;
    EndModalDialog();
}

constexpr NodeName FRAME{40960, 40970};
constexpr NodeName COLUMN{40963, 40973};

constexpr LAYOUT_NODE_RECORD LAYOUT[] = {
    {.Name = FRAME,
     .Widget = WIDGET_TYPE_POPUP_PAGE,
     .Content = CONTENT_SCREENSHOT_FRAME,
     .Handler = EndModalDialog,
     .Style = {Box(0, 0, 1024, 786)}},
    {.Name = {40961, 40971}, .Parent = FRAME, .Widget = WIDGET_TYPE_IMAGE, .Style = {theme::DIALOG_DIM}},
    {.Name = {40961, 40972},
     .Parent = FRAME,
     .Widget = WIDGET_TYPE_IMAGE,
     .Style = {theme::DIALOG_BAND, Box(0, theme::DIALOG_BAND_TOP, 1024, 410)}},
    {.Name = COLUMN, .Parent = FRAME, .Widget = WIDGET_TYPE_ROW, .Style = {Box(256, 239, 512, 340)}},
    {.Name = {40964, 40974},
     .Parent = COLUMN,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_SCREENSHOT_CHOOSE_DRIVE,
     .Style = {theme::DIALOG_TITLE, {PROP_WIDTH, 512}}},
    {.Name = {40966, 40976}, .Parent = COLUMN, .Widget = WIDGET_TYPE_SEPARATOR, .Style = {theme::DIALOG_SEPARATOR}},
    {.Name = {40967, 40977},
     .Parent = COLUMN,
     .Widget = WIDGET_TYPE_LIST_BOX,
     .Content = CONTENT_TOOL_LIST,
     .Handler = OnDriveList,
     .Style = {theme::LIST, Size(512, 300), {PROP_EXTRA_LENGTH, 300}}},
    {.Name = {40969, 40979},
     .Parent = FRAME,
     .Widget = WIDGET_TYPE_PUSH_BUTTON,
     .Text = STRING_CANCEL,
     .Handler = EndModalDialog,
     .Style = {theme::BUTTON, At(638, 594)}},
};

// The screen that F12 was pressed on. A dialog that closes only brings back the current page, which may lie below it.
class InterruptedScreen {
public:
    InterruptedScreen() : m_tree(const_cast<UI_NODE*>(gShownTree)) {
        const CView* view = CGuiApplication::GetInstance().NavigateFocus(FocusTarget::Focused);
        if (const CWidget* widget = view != nullptr ? view->GetWidget() : nullptr)
            m_focus = static_cast<const UI_NODE_INFO*>(widget->GetOwnerContext());
    }

    void ShowAgain() const { ShowPage(m_tree, m_focus); }

private:
    UI_NODE* m_tree;
    const UI_NODE_INFO* m_focus = nullptr;
};

// The whole file: 32 bits a pixel, the bottom row first. Empty without memory.
PoolBytes BuildScreenshotBmp() {
    const CScreenCompositor& compositor = CScreenCompositor::GetInstance();
    const std::span<const uint32_t> pixels = compositor.GetScreenPixels();
    const Rect screen = compositor.GetScreenRect();
    PoolBytes file;
    if (!file.Resize(sizeof(BMP_HEADER) + pixels.size_bytes()))
        return {};

    ByteWriter writer(file);
    writer.Write(MakeBmpHeader(screen.Width(), screen.Height(), BITS_PER_PIXEL));
    const auto width = static_cast<size_t>(screen.Width());
    for (size_t end = pixels.size(); end >= width; end -= width)
        writer.Bytes(BytesOfElements(pixels.subspan(end - width, width)));
    return file;
}

std::optional<size_t> AskForDrive() {
    gChosenDrive.reset();
    DebugPrint("Setup: dialog %s\n", EngineText(STRING_SCREENSHOT_CHOOSE_DRIVE));
    InstallNodeTree(gScreenshotDialog, BuildLayoutTree(LAYOUT));
    // As a Modality::Dialog, the list's choice would go to the popup list.
    RunModalDialog(gScreenshotDialog, Modality::Tool);
    FreeNodeTree(gScreenshotDialog);
    return gChosenDrive;
}

void ShowFailure(std::u16string_view text) {
    ShowMessageBoxIdText(STRING_SCREENSHOT_FAILED_TITLE, text, POST_MSGBOX_OK);
}

void SaveScreenshotToVolume(size_t drive, ByteSpan picture) {
    EFI_TIME now{};
    gRT->GetTime(&now, nullptr);
    const std::u16string path = FormatText(u"%s%02d%02d%02d%02d%02d%02d.BMP", gVolumes.UsbNames[drive],
                                           now.Year - CENTURY, now.Month, now.Day, now.Hour, now.Minute, now.Second);
    FileHandle file = OpenVolumeFile(gVolumes, path, FILE_MODE_CREATE);
    if (!file) {
        ShowFailure(CannotCreateFileText());
    } else if (EFI_ERROR(WriteFileAt(std::move(file), picture))) {
        ShowFailure(EngineText(STRING_SCREENSHOT_DRIVE_FULL));
    } else {
        const std::u16string text = FormatText(u"%s %s", EngineText(STRING_SCREENSHOT_SAVED_IN), path);
        ShowMessageBoxIdText(STRING_SCREENSHOT_SAVED_TITLE, text, POST_MSGBOX_OK);
    }
}

void CaptureAndSave(const InterruptedScreen& screen) {
    if (!EnumerateFileSystems(gVolumes) || gVolumes.UsbCount() == 0) {
        ShowFailure(EngineText(STRING_SCREENSHOT_NO_DRIVE));
        return;
    }
    const PoolBytes picture = BuildScreenshotBmp();
    if (picture.empty())
        return;
    if (const std::optional<size_t> drive = AskForDrive()) {
        screen.ShowAgain();
        SaveScreenshotToVolume(*drive, picture);
    }
}

} // namespace

void CaptureScreenshot() {
    if (std::exchange(gCapturing, true))
        return;
    const InterruptedScreen screen;
    CaptureAndSave(screen);
    screen.ShowAgain();
    gVolumes = {};
    gCapturing = false;
}
