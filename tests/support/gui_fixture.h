// A fixture that runs the GUI toolkit on the test firmware, with the board's pictures and fonts and an empty desktop.
#pragma once

#include "gui/app/application.h"
#include "gui/app/desktop.h"
#include "tests/support/screen_picture.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string_view>
#include <vector>

namespace host {

class GuiTest : public testing::Test, private CPointerSource {
protected:
    // `installDevices` runs before the application looks for its keyboard.
    explicit GuiTest(void (*installDevices)() = nullptr);

    static CGuiApplication& App() { return CGuiApplication::GetInstance(); }
    static CView& Content() { return CDesktop::GetInstance().GetContentView(); }
    static CView* Focused() { return App().NavigateFocus(FocusTarget::Focused); }
    // A plain view of one colour.
    static CView& AddBox(CView& parent, const Rect& bounds, Color color);
    static void HideCursor();

    // One main-loop turn, in no time.
    void RunTurn();
    // Runs main-loop turns, in no time, until queued input has been handled and its effects are on the screen.
    void Settle();
    // Lets the time pass in steps of 10 ms, with a turn after each, and settles.
    void RunFor(uint32_t milliseconds);
    // Queues an action for a coming turn of whichever loop runs then; one action runs per turn. This is how a test
    // reaches into a modal loop. A modal loop that is left without actions fails the test and is ended.
    void Later(std::function<void()> action) { m_script.push_back(std::move(action)); }

    // Each of these settles. Inside a `Later` action it only queues its input.
    void PressKey(uint16_t scanCode, char16_t character = 0, uint32_t shiftState = 0);
    void Type(std::u16string_view text);
    void MovePointer(int32_t x, int32_t y);
    void PressButton();
    void ReleaseButton();
    void Click(int32_t x, int32_t y);
    void Click(const CView& view);
    void MiddleClick(int32_t x, int32_t y);
    // Upwards for positive steps.
    void TurnWheel(int32_t steps);
    // Any other report. It becomes the state that the calls above go on from.
    void ReportPointer(const POINTER_STATE& state);

    // The rectangles copied to the display since the last call or the last ClearBlits.
    [[nodiscard]] static std::vector<Rect> TakeBlits();
    static void ClearBlits();

private:
    EFI_STATUS ReadPointerState(POINTER_STATE& state) override;
    POINTER_DEVICE_PROTOCOL* GetDevice() const override { return nullptr; }
    bool HasWaitingInput() const;
    void RunNextAction();

    POINTER_STATE m_pointer;
    std::deque<POINTER_STATE> m_reports;
    std::deque<std::function<void()>> m_script;
    uint32_t m_pollsInTurn = 0;
    bool m_inAction = false;
};

} // namespace host
