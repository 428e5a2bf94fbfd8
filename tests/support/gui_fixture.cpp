#include "tests/support/gui_fixture.h"

#include "gui/app/compositor.h"
#include "tests/support/gui_start.h"

namespace host {
namespace {

// Input is handled in one turn, its listeners may move things in the next, and the one after that shows them.
constexpr int TURNS_TO_SETTLE = 3;
constexpr uint32_t TURN_MS = 10;
constexpr uint32_t MOST_IDLE_MODAL_TURNS = 500;

std::vector<Rect> gBlits;
decltype(EFI_GRAPHICS_OUTPUT_PROTOCOL::Blt) gDisplayBlt;

EFI_STATUS EFIAPI RecordBlt(EFI_GRAPHICS_OUTPUT_PROTOCOL* self, EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer,
                            EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, size_t sourceX, size_t sourceY, size_t x,
                            size_t y, size_t width, size_t height, size_t delta) {
    if (operation == EfiBltBufferToVideo) {
        gBlits.push_back(Rect::FromSize(x, y, width, height));
    }
    return gDisplayBlt(self, buffer, operation, sourceX, sourceY, x, y, width, height, delta);
}

} // namespace

GuiTest::GuiTest() {
    gDisplayBlt = std::exchange(StartGui().Blt, RecordBlt);
    App().SetPointerSource(this);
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

void GuiTest::RunTurn() {
    m_pollsInTurn = 0;
    App().RunMainTurn();
}

void GuiTest::Settle() {
    for (int quietTurns = 0; !m_inAction && quietTurns < TURNS_TO_SETTLE;) {
        quietTurns = m_reports.empty() && !HasWaitingKeys() ? quietTurns + 1 : 0;
        RunTurn();
    }
}

void GuiTest::RunFor(uint32_t milliseconds) {
    while (milliseconds > 0) {
        const uint32_t step = std::min(milliseconds, TURN_MS);
        milliseconds -= step;
        gBS->Stall(step * 1000);
        if (!m_inAction) {
            RunTurn();
        }
    }
    Settle();
}

void GuiTest::PressKey(uint16_t scanCode, char16_t character, uint32_t shiftState) {
    QueueKey({.ScanCode = scanCode, .UnicodeChar = character, .ShiftState = KEY_SHIFT_VALID | shiftState});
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

std::vector<Rect> GuiTest::TakeBlits() {
    return std::exchange(gBlits, {});
}

// Every turn of every loop comes through here, which makes it the place to drive a modal loop from.
EFI_STATUS GuiTest::ReadPointerState(POINTER_STATE& state) {
    if (m_reports.empty() && !HasWaitingKeys()) {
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
