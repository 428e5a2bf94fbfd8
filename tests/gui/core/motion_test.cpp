/*
 * Lets time pass and checks what moves with it: animations, timers, flings, drags and scrolling,
 * and also modal loops. Input and time are advanced by hand, so expected positions follow from the
 * number of milliseconds run. Animations and timers occupy slots in shared managers, and the tests
 * count these to see that a finished or dropped one gives its slot back. The probe and its view
 * start at the origin, 100 by 100, under the point where a swipe begins.
 */
#include "gui/app/compositor.h"
#include "gui/app/timer_service.h"
#include "gui/base/tick_count.h"
#include "tests/gui/core/probe.h"
#include "tests/support/gui_fixture.h"

namespace host {
namespace {

class Motion : public GuiTest {
protected:
    // Presses at (50, 50) and moves down by `step` every 10 ms.
    void Swipe(int32_t moves, int32_t step) {
        MovePointer(50, 50);
        PressButton();
        for (int32_t move = 1; move <= moves; ++move) {
            RunFor(10);
            MovePointer(50, 50 + move * step);
        }
        // Released right after the last move, with no pause that would let the speed die down.
        ReleaseButton();
    }

    EventLog log;
    Probe& probe = CreateObject<Probe>(Content(), log, "probe", Rect{0, 0, 100, 100});
    CView& view = probe.GetView();
};

TEST_F(Motion, TicksBecomeMillisecondsWithoutOverflow) {
    const uint64_t second = GetTscTicksPerSecond();
    EXPECT_EQ(GetTickCountMs(10 * second + second / 2), 10500U);
    // Multiplying this many ticks by 1000 before dividing would overflow 64 bits. Dividing the
    // result by 1000 leaves whole seconds to compare.
    EXPECT_EQ(GetTickCountMs(UINT64_MAX) / 1000, UINT64_MAX / second);
}

TEST_F(Motion, AnimationRunsPausesTurnsRoundAndGivesUpItsSlot) {
    CAnimation animation(view, 400);
    double progress = -1;
    int ends = 0;
    animation.onStep = [&](double value) { progress = value; };
    animation.onEnd = [&] { ++ends; };
    animation.Start();
    // A second start must not take a second slot.
    animation.Start();
    RunFor(100);
    EXPECT_NEAR(progress, 0.25, 0.01);
    EXPECT_EQ(CAnimationManager::GetInstance().CountUsedSlots(), 1U);

    animation.Stop();
    // Time spent stopped does not count: the 100 ms before the pause and the 100 ms after it make
    // 200 of 400, or 0.5.
    RunFor(300);
    animation.Resume();
    animation.SetPingPong(true);
    RunFor(100);
    EXPECT_NEAR(progress, 0.5, 0.01);
    // The first 200 ms reach 1, and the other 100 run back to 0.75.
    RunFor(300);
    EXPECT_NEAR(progress, 0.75, 0.03);

    // Switched off on the way back, the animation still runs down to 0 and stops there. The two
    // ends are the turn at 1 and this stop.
    animation.SetPingPong(false);
    RunFor(1000);
    EXPECT_EQ(progress, 0.0);
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(CAnimationManager::GetInstance().CountUsedSlots(), 0U);
}

TEST_F(Motion, TimersCatchUpKeepTheirPhaseAndRunOutGracefully) {
    CTimerService& service = CTimerService::GetInstance();
    int ticks = 0;
    std::vector<CTimerHandle> timers;
    timers.push_back(service.AddCallbackTimer(view, 1, [&] { ++ticks; }));
    timers.push_back(service.AddWidgetTimer(view, 3));
    // Blocks for 350 ms without turning the loop. A timer of 1 fires every 100 ms, so three ticks
    // are due at once, and the fourth comes at 400 ms, not 100 ms after the late ones.
    gBS->Stall(350'000);
    Settle();
    EXPECT_EQ(ticks, 3);
    RunFor(50);
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(log.size(), 1U);

    // Adds timers until the service has no slot left and returns an inactive handle. The first of
    // these callbacks to run destroys all handles, its own included.
    while (timers.back().IsActive()) {
        timers.push_back(service.AddCallbackTimer(view, 1, [&] { timers.clear(); }));
    }
    EXPECT_EQ(service.CountUsedSlots(), 65U);
    RunFor(100);
    EXPECT_EQ(service.CountUsedSlots(), 0U);
}

TEST_F(Motion, InnerModalLoopEndsTheOuterOneTooAndASingleTurnReturnsAtOnce) {
    // The key press arrives inside the outer loop, and its handler opens an inner one. The single
    // quit, handled there, has to end both, or the test would hang.
    probe.onEvent = [](std::string_view) { App().RunModalLoop(); };
    CScreenCompositor::GetInstance().SetDefaultKeyTarget(&view);
    Later([&] { PressKey(SCAN_UP); });
    Later([] { App().QuitModal(); });
    App().RunModalLoop();
    EXPECT_EQ(log.size(), 1U);

    view.SetBackColor(0xFFFF0000);
    gModalSingleTurn = true;
    // Nothing calls for a quit here, yet the loop returns, and the view's new color has been
    // painted by then.
    App().RunModalLoop();
    EXPECT_EQ(ColorAt(0, 0), 0xFFFF0000);
}

TEST_F(Motion, FlingNeedsFiveMovesAndGlidesToWhereItsSpeedTakesIt) {
    probe.SetDragMode(DragMode::Kinetic);
    const auto restingY = [&](int32_t moves, int32_t step) {
        view.SetY(0);
        Swipe(moves, step);
        RunFor(600);
        return view.Y();
    };
    // Four moves of 7 leave the view where it was dragged, at 28. Five moves of 2 are too slow to
    // glide and leave it at 10.
    EXPECT_EQ(restingY(4, 7), 28);
    EXPECT_EQ(restingY(5, 2), 10);
    EXPECT_NEAR(restingY(5, 7), 35 + 175, 2);
    probe.GetKineticScroller().SetSnapStep({0, 50});
    // The glide would end near 210, and the snap step of 50 takes it to 200.
    EXPECT_EQ(restingY(5, 7), 200);
    probe.GetKineticScroller().Limits().minimumY = -1;
    EXPECT_EQ(restingY(5, -7), -1) << "-1 is a limit like any other";
}

TEST_F(Motion, TrackersMoveAndResizeWithinLimitsAndFreeTheirSlotWhenDestroyed) {
    probe.SetDragMode(DragMode::Resize);
    probe.GetResizeTracker().Limits().maximumY = 120;
    Swipe(3, 10);
    // Dragging by 30 would make the view 130 high; the limit holds it at 120.
    EXPECT_EQ(view.GetScreenRect(), (Rect{0, 0, 100, 120}));

    for (int round = 0; round < 8; ++round) {
        Probe& dragged = CreateObject<Probe>(Content(), log, "dragged", Rect{0, 0, 100, 100});
        dragged.SetDragMode(DragMode::Move);
        dragged.GetDragTracker().SetAxis(DragAxis::Horizontal);
        MovePointer(50, 50);
        PressButton();
        MovePointer(80, 90);
        // The pointer went 30 right and 40 down, and the horizontal axis lets through the 30
        // alone.
        EXPECT_EQ(dragged.GetView().GetScreenRect(), (Rect{30, 0, 130, 100}));
        // Destroys the widget in the middle of its drag, so the next move and the release find no
        // target. Slots that were not given back would add up over the rounds.
        dragged.GetView().Remove();
        MovePointer(90, 90);
        ReleaseButton();
    }
}

TEST_F(Motion, ScrollingBringsAChildToTheEdgeOfItsViewport) {
    CView& content = AddBox(view, {0, 0, 100, 400}, 0);
    const CView& child = AddBox(content, {0, 200, 100, 230}, 0);
    probe.ScrollChildIntoView(content, child, view, 10, ScrollAxis::Vertical, ScrollEdge::Leading);
    RunFor(50);
    // The child's top has to go from 200 to 10, a way of 190. The start is slow: after 50 ms an
    // eighth of it is done, and after 110 ms all of it.
    EXPECT_NEAR(content.Y(), -190 / 8, 1);
    RunFor(60);
    EXPECT_EQ(child.GetScreenY(), 10);
    probe.ScrollChildIntoView(content, child, view, 10, ScrollAxis::Vertical, ScrollEdge::Trailing);
    RunFor(110);
    // The trailing edge keeps the same margin at the bottom: 100 - 10 = 90.
    EXPECT_EQ(child.GetScreenRect().bottom, 90);
}

} // namespace
} // namespace host
