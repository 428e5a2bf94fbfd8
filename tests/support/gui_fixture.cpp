#include "tests/support/gui_fixture.h"

#include "board/images/image_resource.h"
#include "core/logo/firmware_sections.h"
#include "gui/app/back_buffer.h"
#include "gui/app/compositor.h"
#include "gui/base/tick_count.h"
#include "gui/text/fonts.h"
#include "platform/protocol.h"
#include "platform/protocols/image_resource.h"
#include "platform/protocols/picture_ids.h"
#include "tests/host/clock.h"
#include "tests/host/console.h"
#include "tests/support/driver_strings.h"

namespace host {
namespace {

// Input is handled in one turn, its listeners may move things in the next, and the one after that shows them.
constexpr int TURNS_TO_SETTLE = 3;
constexpr uint32_t TURN_MS = 10;
constexpr uint32_t MOST_IDLE_MODAL_TURNS = 500;

void Require(bool done, const std::string& step) {
    if (!done) {
        Fatal("cannot " + step);
    }
}

void LoadPicturesAndFonts() {
    Require(!EFI_ERROR(board::InstallImageResource()) &&
                !EFI_ERROR(LocateProtocol<IMAGE_RESOURCE_PROTOCOL>()->LoadImageSet(&GUI_IMAGE_SET_GUID)),
            "load the pictures");
    for (const EFI_GUID& file : GUI_FONT_FILE_GUIDS) {
        PoolBytes font;
        Require(!EFI_ERROR(ReadFvRawSection(file, font)) && AddGuiFont(file, std::move(font)), "load a font");
    }
}

} // namespace

GuiTest::GuiTest(void (*installDevices)()) {
    SetPollCost(0us);
    ConnectKeyboard();
    auto* display = HandleProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>(ConnectGraphics());
    if (installDevices) {
        installDevices();
    }
    LoadPicturesAndFonts();
    // Some widgets make texts of their own, which come from the driver's strings.
    PublishDriverStrings();
    CBackBuffer::GetInstance().Reset(display, DisplayRect().Width(), DisplayRect().Height());
    Require(!EFI_ERROR(CDesktop::Open()), "open the desktop");
    App().SetPointerSource(this);
    GetTscTicksPerSecond(); // its stall would otherwise fall into some test's measurement
}

CView& GuiTest::AddBox(CView& parent, const Rect& bounds, Color color) {
    CView& view = CView::Create(parent);
    view.SetPosition(bounds.left, bounds.top);
    view.SetSize(bounds.Width(), bounds.Height());
    view.SetBackColor(color);
    return view;
}

void GuiTest::HideCursor() {
    CScreenCompositor::GetInstance().GetCursorView()->SetVisible(false);
}

bool GuiTest::HasWaitingInput() const {
    return !m_reports.empty() || QueuedKeyCount() != 0;
}

void GuiTest::RunTurn() {
    m_pollsInTurn = 0;
    App().RunMainTurn();
}

void GuiTest::Settle() {
    for (int quietTurns = 0; !m_inAction && quietTurns < TURNS_TO_SETTLE;) {
        quietTurns = !HasWaitingInput() ? quietTurns + 1 : 0;
        RunTurn();
    }
}

void GuiTest::RunFor(uint32_t milliseconds) {
    while (milliseconds > 0) {
        const uint32_t step = std::min(milliseconds, TURN_MS);
        milliseconds -= step;
        AdvanceClock(step * 1ms);
        if (!m_inAction) {
            RunTurn();
        }
    }
    Settle();
}

void GuiTest::PressKey(uint16_t scanCode, char16_t character, uint32_t shiftState) {
    QueueKey({{scanCode, character}, {EFI_SHIFT_STATE_VALID | shiftState, EFI_TOGGLE_STATE_VALID}});
    Settle();
}

void GuiTest::Type(std::u16string_view text) {
    for (const char16_t character : text) {
        PressKey(SCAN_NULL, character);
    }
}

void GuiTest::ReportPointer(const POINTER_STATE& state) {
    m_pointer = state;
    m_reports.push_back(state);
    Settle();
}

void GuiTest::MovePointer(int32_t x, int32_t y) {
    ReportPointer({.X = x, .Y = y, .LeftDown = m_pointer.LeftDown});
}

void GuiTest::PressButton() {
    ReportPointer({.X = m_pointer.X, .Y = m_pointer.Y, .LeftDown = true});
}

void GuiTest::ReleaseButton() {
    ReportPointer({.X = m_pointer.X, .Y = m_pointer.Y});
}

void GuiTest::Click(int32_t x, int32_t y) {
    MovePointer(x, y);
    PressButton();
    ReleaseButton();
}

void GuiTest::Click(const CView& view) {
    Click(view.GetScreenX() + view.Width() / 2, view.GetScreenY() + view.Height() / 2);
}

void GuiTest::MiddleClick(int32_t x, int32_t y) {
    MovePointer(x, y);
    ReportPointer({.X = x, .Y = y, .MiddleDown = true});
    ReleaseButton();
}

void GuiTest::TurnWheel(int32_t steps) {
    for (int32_t step = 0; step < std::abs(steps); ++step) {
        m_reports.push_back({.X = m_pointer.X, .Y = m_pointer.Y, .WheelUp = steps > 0, .WheelDown = steps < 0});
        Settle();
    }
}

void GuiTest::ClearBlits() {
    ClearWrittenAreas();
}

std::vector<Rect> GuiTest::TakeBlits() {
    std::vector<Rect> rects;
    for (const BltArea& area : TakeWrittenAreas()) {
        rects.push_back(Rect::FromSize(area.x, area.y, area.width, area.height));
    }
    return rects;
}

// Every turn of every loop comes through here, which makes it the place to drive a modal loop from.
EFI_STATUS GuiTest::ReadPointerState(POINTER_STATE& state) {
    if (!HasWaitingInput()) {
        RunNextAction();
    }
    if (m_reports.empty()) {
        return EFI_NOT_READY;
    }
    state = m_reports.front();
    m_reports.pop_front();
    return EFI_SUCCESS;
}

void GuiTest::RunNextAction() {
    if (m_script.empty() || m_inAction) {
        if (++m_pollsInTurn > MOST_IDLE_MODAL_TURNS && !gModalSingleTurn) {
            ADD_FAILURE() << "A modal loop is waiting for input that the test has not queued with Later.";
            App().QuitModal();
        }
        return;
    }
    const std::function<void()> action = std::move(m_script.front());
    m_script.pop_front();
    m_inAction = true;
    action();
    m_inAction = false;
}

} // namespace host
