/*
 * Sends simulated mouse, wheel and key input through the application and checks which widgets hear
 * of it, in what order, and where the focus and the cursor end up. The fixture builds a page with
 * two probe children, and all three write into one shared log. A test acts, then takes the log,
 * which also empties it, so the next check sees new events alone. Setting the focus logs events
 * too, so these are either taken away first or counted in the expected list. The parameterized
 * test removes the page from inside a handler, for one kind of event per run.
 */
#include "core/text/key_map.h"
#include "gui/app/compositor.h"
#include "gui/app/timer_service.h"
#include "tests/gui/core/probe.h"
#include "tests/support/gui_fixture.h"

#include <gmock/gmock.h>

namespace host {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// A covers x 0 to 100 and B 200 to 300, both inside the page, so (10, 10) hits A and (210, 10)
// hits B.
class Input : public GuiTest {
protected:
    Probe& AddProbe(CView& parent, std::string name, int32_t x) {
        return CreateObject<Probe>(parent, log, std::move(name), Rect::FromSize(x, 0, 100, 100));
    }
    EventLog TakeLog() { return std::exchange(log, {}); }

    // Stands before the probes because members are initialized in this order and each probe keeps
    // a reference to the log.
    EventLog log;
    Probe& page = CreateObject<Probe>(Content(), log, "page", Rect{0, 0, 600, 300});
    Probe& a = AddProbe(page.GetInnerView(), "A", 0);
    Probe& b = AddProbe(page.GetInnerView(), "B", 200);
};

TEST_F(Input, ClickMovesTheFocusBetweenReleaseAndClick) {
    Click(a.GetView());
    EXPECT_THAT(TakeLog(), ElementsAre("A down", "A up", "A click")) << "without a focus, a click gives none";

    App().SetFocus(&b.GetView());
    // Drops the "B focus" that the line above has logged.
    TakeLog();
    Click(a.GetView());
    // B hears of the press at once but keeps the focus until the button is up. The click comes
    // last, when A already has the focus.
    EXPECT_THAT(TakeLog(), ElementsAre("A down", "B outside", "A up", "B blur", "A focus", "A click"));
}

TEST_F(Input, AnyMoveOrAPageChangeCancelsTheClick) {
    MovePointer(10, 10);
    PressButton();
    // One pixel is enough: pressed at x 10 and released at 11, A gets its up but no click.
    MovePointer(11, 10);
    ReleaseButton();
    EXPECT_THAT(TakeLog(), ElementsAre("A down", "A up"));

    PressButton();
    // Giving up the mouse between press and release costs the click, and A still gets exactly one
    // up.
    App().ReleaseMouse();
    ReleaseButton();
    EXPECT_THAT(TakeLog(), ElementsAre("A down", "A up"));

    PressButton();
    // One report carries both the new place and the release, 15 pixels from the press at x 11, so
    // no move comes between the two.
    ReportPointer({.X = 26, .Y = 10});
    EXPECT_THAT(TakeLog(), ElementsAre("A down", "A up", "A click")) << "a release nearby, without a move, clicks";
}

TEST_F(Input, ReleaseOffTheScreenAndOtherButtonsEndAPress) {
    App().SetFocus(&b.GetView());
    MovePointer(50, 50);
    TakeLog();
    PressButton();
    ReportPointer({.X = 5000, .Y = 50});
    // Off the screen there is no click and no blur either: B keeps the focus.
    EXPECT_THAT(TakeLog(), ElementsAre("A down", "B outside", "A up"));

    App().SetFocus(&a.GetView());
    MovePointer(50, 50);
    PressButton();
    // Drops the focus change and "A down". A has the focus by now, so no outside, blur or focus
    // follows.
    TakeLog();
    ReportPointer({.X = 50, .Y = 50, .MiddleDown = true});
    ReleaseButton();
    EXPECT_THAT(TakeLog(), ElementsAre("A middle", "A up", "A click"));
}

TEST_F(Input, KeysGoToTheFocusThenItsAncestorsElseToTheDefaultTarget) {
    PressKey(SCAN_UP);
    EXPECT_THAT(TakeLog(), IsEmpty());
    CScreenCompositor::GetInstance().SetDefaultKeyTarget(&b.GetView());
    // With nothing focused, a turn of the wheel reaches the default target as key action 4.
    TurnWheel(-1);
    EXPECT_THAT(TakeLog(), ElementsAre("B key 4"));

    App().SetFocus(&a.GetView());
    a.takesKeys = b.takesKeys = false;
    // A refuses key 3, so its ancestor, the page, gets it and takes it. The default target B is
    // then not asked.
    PressKey(SCAN_UP);
    // From here a key meant for A starts at B, the view after it. B refuses key 1, and the page
    // takes it.
    a.GetView().SetKeyToNext(true);
    PressKey(SCAN_LEFT);
    EXPECT_THAT(TakeLog(), ElementsAre("A focus", "A key 3", "page key 3", "B key 1", "page key 1"));
}

TEST_F(Input, FocusOrderSkipsDisabledAndRemovedViewsAndCanBeRearranged) {
    CView* c = &AddProbe(page.GetInnerView(), "C", 400).GetView();
    CView* field = &CView::Create(a.GetView());
    // The probes joined the focus order when they were constructed: page, A, B, C. Adding one
    // again with false disables it and keeps its place.
    App().AddFocusView(page.GetView(), false);
    App().AddFocusView(b.GetView(), false);
    App().SetFocus(&b.GetView());
    EXPECT_EQ(Focused(), nullptr);
    App().EnsureFocus();
    EXPECT_EQ(Focused(), &a.GetView());
    EXPECT_EQ(App().NavigateFocus(FocusTarget::NextEnabled), c);
    // Navigating returns a view but leaves the focus on A. Before A there is only the disabled
    // page, and the search does not wrap round to C.
    EXPECT_EQ(App().NavigateFocus(FocusTarget::PreviousEnabled), nullptr);
    EXPECT_EQ(App().NavigateFocus(FocusTarget::First), &page.GetView());

    App().InsertFocusAfter(a.GetView(), std::array{field});
    EXPECT_EQ(App().NavigateFocus(FocusTarget::NextEnabled), field);
    App().RemoveFocusRun(a.GetView(), std::array{field});
    // The order becomes page, C, B, A. Looking back from A, the disabled B is passed over and C is
    // found.
    App().ReorderFocus(std::array{c, &b.GetView(), &a.GetView()});
    EXPECT_EQ(App().NavigateFocus(FocusTarget::PreviousEnabled), c);
    EXPECT_EQ(App().NavigateFocus(FocusTarget::Last), &a.GetView());

    c->Remove();
    EXPECT_EQ(App().NavigateFocus(FocusTarget::FirstEnabled), &a.GetView());
}

TEST_F(Input, HitTestAndFocusSearchRespectOrderClippingAndVisibility) {
    CView& passive = AddBox(a.GetView(), {0, 0, 50, 50}, 0);
    EXPECT_EQ(Content().HitTest(5, 5), &a.GetView());
    EXPECT_EQ(Content().HitTest(5, 5, HitTestMode::AnyView), &passive);
    b.GetView().SetX(0);
    EXPECT_EQ(Content().HitTest(5, 5), &b.GetView());
    b.GetView().SendToBack();
    EXPECT_EQ(Content().HitTest(5, 5), &a.GetView());
    // B now spans x 590 to 690 but is clipped at the page's edge, 600, so a hit at 620 falls
    // through to the content view.
    b.GetView().SetX(590);
    EXPECT_EQ(Content().HitTest(620, 5), &Content());

    page.SetFocusable(false);
    // Sending B to the back made it the first child, so a search forward meets B first and a
    // search backward meets A.
    EXPECT_EQ(CView::FindNextFocusable(&page.GetView()), &b.GetView());
    EXPECT_EQ(CView::FindPrevFocusable(&page.GetView()), &a.GetView());
    page.GetView().SetFocusContent(&a.GetView());
    EXPECT_EQ(CView::FindNextFocusable(&page.GetView()), &a.GetView());
    page.GetView().SetVisible(false);
    EXPECT_EQ(CView::FindNextFocusable(&page.GetView()), nullptr);
}

TEST_F(Input, HoverOverAReportingWidgetShowsTheHandUntilItGoes) {
    const CView& cursor = *CScreenCompositor::GetInstance().GetCursorView();
    const SkBitmap* arrow = cursor.GetImage();
    a.SetCallback([](void*, WidgetEvent&) {});
    // A callback alone is not enough: with this context value the cursor stays an arrow.
    a.SetOwnerContext(reinterpret_cast<void*>(UINTPTR_MAX));
    MovePointer(10, 10);
    EXPECT_EQ(cursor.GetImage(), arrow);

    // Leaves A, so that the next move enters it afresh, with the new context in place.
    MovePointer(210, 10);
    a.SetOwnerContext(this);
    MovePointer(10, 10);
    EXPECT_NE(cursor.GetImage(), arrow);
    page.GetView().Remove();
    EXPECT_EQ(cursor.GetImage(), arrow);
}

// As when a row folds away from under a pointer that stands still, and the rows below move up.
TEST_F(Input, AStillPointerFollowsTheViewsThatMoveUnderIt) {
    const CView& cursor = *CScreenCompositor::GetInstance().GetCursorView();
    const SkBitmap* arrow = cursor.GetImage();
    for (Probe* probe : {&a, &b}) {
        probe->SetCallback([](void*, WidgetEvent&) {});
        probe->SetOwnerContext(this);
    }
    MovePointer(10, 10);
    ASSERT_NE(cursor.GetImage(), arrow);

    a.GetView().SetVisible(false);
    a.SetFocusable(false);
    // No pointer event is sent here; a turn of the loop has to notice the change.
    Settle();
    EXPECT_EQ(cursor.GetImage(), arrow);
    EXPECT_FALSE(a.IsHovered());

    b.GetView().SetX(0);
    Settle();
    EXPECT_NE(cursor.GetImage(), arrow);
    EXPECT_TRUE(b.IsHovered());
}

// The sanitizers are the judge of most of this.
class PageDestroyedBy : public Input, public testing::WithParamInterface<const char*> {};

// With "blur", for example, the click logs "A down", "B outside" and "A up", then B's handler
// removes the page and clears the log. Had "A focus" or "A click" still arrived, the log would not
// be empty at the end.
TEST_P(PageDestroyedBy, ItsOwnHandlerLeavesNothingDangling) {
    const WeakRef<CView> pageView = &page.GetView();
    const CTimerHandle timer = CTimerService::GetInstance().AddWidgetTimer(a.GetView(), 1);
    CScreenCompositor::GetInstance().SetDefaultKeyTarget(pageView);
    Content().SetFocusContent(&a.GetView());
    // B has to hold the focus so that a click on A also causes "outside", "blur" and "focus". The
    // handlers are set later, so this step cannot trigger them.
    App().SetFocus(&b.GetView());
    // With a drag mode, a probe passes the mouse event on to its base class after the handler has
    // run, which is after the page has gone. Refusing keys likewise sends the key on to the
    // ancestors.
    a.SetDragMode(DragMode::Kinetic);
    a.takesKeys = false;
    a.GetView().AddListener(VIEW_EVENT_DIRTY, [&] { EXPECT_TRUE(pageView); });
    a.onEvent = b.onEvent = [&](std::string_view event) {
        if (event == GetParam()) {
            pageView->Remove();
            log.clear();
        }
    };

    // The second round sends the same input to the place where the page was.
    for (int round = 0; round < 2; ++round) {
        Click(50, 50);
        MovePointer(60, 60);
        PressKey(SCAN_UP);
        RunFor(200);
    }
    EXPECT_FALSE(pageView);
    EXPECT_THAT(log, IsEmpty());
    EXPECT_EQ(Focused(), nullptr);
    EXPECT_EQ(Content().GetFocusContent(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Event, PageDestroyedBy,
                         testing::Values("down", "outside", "up", "blur", "focus", "click", "key 3", "timer"));

TEST_F(Input, ASecondDesktopReplacesTheFirst) {
    const WeakRef<CView> oldPage = &page.GetView();
    App().SetFocus(&a.GetView());
    for (int run = 0; run < 12; ++run) {
        ASSERT_EQ(CDesktop::Open(), EFI_SUCCESS);
    }
    // The page, A and B are destroyed by now, so the rest of the test uses a new probe and leaves
    // the fixture's references alone.
    EXPECT_FALSE(oldPage);

    AddProbe(Content(), "new", 0).GetView().SetBackColor(0xFF00FF00);
    TakeLog();
    Click(10, 10);
    EXPECT_THAT(log, ElementsAre("new down", "new up", "new click"));
    EXPECT_EQ(ColorAt(90, 90), 0xFF00FF00);
}

} // namespace
} // namespace host
