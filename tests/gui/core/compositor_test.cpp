/*
 * Checks both what the compositor shows and how little it copies to show it. The tests change
 * views over an opaque blue page, let the changes take effect with Settle, and then read back
 * pixels or the list of copied rectangles. Copies pile up until they are cleared or taken, so a
 * test clears them just before the step that it measures. Where an exact picture would be hard to
 * state, the result of partial updates is compared with a redraw forced by dropping the caches.
 */
#include "gui/app/back_buffer.h"
#include "gui/app/compositor.h"
#include "tests/gui/core/scene.h"
#include "tests/support/gui_fixture.h"

#include <gmock/gmock.h>

#include <random>

namespace host {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

constexpr Color RED = 0xFFFF0000;
constexpr Color GREEN = 0xFF00FF00;
constexpr Color BLUE = 0xFF0000FF;
// Red at alpha 128 over blue: 128 parts of red (0x80) and the remaining 127 of blue (0x7F).
constexpr Color PURPLE = 0xFF80007F;

class Compositor : public GuiTest {
protected:
    // The page is a member and so exists before this body runs. Its first paint is settled and its
    // copies dropped, so that they do not count in a test.
    Compositor() {
        Settle();
        ClearBlits();
    }

    CView& page = AddBox(Content(), DisplayRect(), BLUE);
};

TEST_F(Compositor, TranslucentViewBlendsAndOnlyItsTwoPlacesAreCopiedWhenItMoves) {
    CView& box = AddBox(page, {0, 0, 100, 100}, RED);
    box.SetAlpha(128);
    Settle();
    EXPECT_TRUE(IsNearColor(ColorAt(50, 50), PURPLE, 2));

    ClearBlits();
    box.SetX(200);
    Settle();
    EXPECT_EQ(CountPixels({0, 0, 100, 100}, BLUE), 100U * 100);
    EXPECT_TRUE(IsNearColor(ColorAt(250, 50), PURPLE, 2));
    // The old and the new place lie 100 pixels apart, so they stay two copies and the strip
    // between them is not touched.
    EXPECT_THAT(TakeBlits(), UnorderedElementsAre(Rect{0, 0, 100, 100}, Rect{200, 0, 300, 100}));
}

TEST_F(Compositor, CursorStartsInTheCentreAndLeavesNoTrail) {
    // The middle of the 1024 x 768 display is (512, 384), and the cursor's ink has to lie within
    // 32 x 32 pixels from there.
    EXPECT_TRUE(Rect::FromSize(512, 384, 32, 32).Contains(FindInk(DisplayRect(), BLUE)));
    MovePointer(10, 10);
    ClearBlits();
    MovePointer(50, 50);
    EXPECT_TRUE(Rect::FromSize(50, 50, 32, 32).Contains(FindInk(DisplayRect(), BLUE)));
    // The middle rectangle has the new x and the old y: the cursor is also drawn at (50, 10) on
    // its way from (10, 10) to (50, 50).
    EXPECT_THAT(TakeBlits(), UnorderedElementsAre(Rect{10, 10, 42, 42}, Rect{50, 10, 82, 42}, Rect{50, 50, 82, 82}));
}

TEST_F(Compositor, NothingIsCopiedWhenIdleOrWhenARepaintChangesNothing) {
    // The page already has this colour, and the box below starts at x 1024, the first column past
    // the display.
    page.SetBackColor(BLUE);
    AddBox(page, {1024, 0, 1100, 100}, RED);
    RunFor(300);
    EXPECT_THAT(TakeBlits(), IsEmpty());
}

TEST_F(Compositor, DirtyRectanglesMergeUntilNoneOverlapAndCollapseWhenTooMany) {
    const auto add = [&](const Rect& rect) { CScreenCompositor::GetInstance().AddDirtyRect(page, rect); };
    add({60, 0, 70, 10}); // reached only by the union of the other two
    // This one and the next share x 5 to 10 and y 40 to 50. Their union {0, 0, 100, 50} then
    // covers the first, so a merged rectangle has to be tested again against those already passed.
    add({0, 0, 10, 50});
    add({5, 40, 100, 50});
    Settle();
    EXPECT_THAT(TakeBlits(), ElementsAre(Rect{0, 0, 100, 50}));

    // Squares 10 wide that start 20 apart never overlap, so merging cannot shorten this list. It
    // is given up for one copy of the whole display.
    for (int32_t index = 0; index < 41; ++index) {
        add(Rect::FromSize(index * 20, 0, 10, 10));
    }
    Settle();
    EXPECT_THAT(TakeBlits(), ElementsAre(DisplayRect()));
}

// Whatever the compositor leaves out to save time must not show: after any change, the display has to be what a
// fresh paint of everything gives.
TEST_F(Compositor, PartialUpdatesAlwaysMatchAFullRedraw) {
    constexpr Rect AREA{0, 0, 400, 400};
    std::mt19937 random(7);
    // Gives 0 to limit - 1; the limit must not be 0.
    const auto below = [&](uint32_t limit) { return static_cast<int32_t>(random() % limit); };
    // Opaque about half the time, otherwise with whatever alpha the random number holds.
    const auto anyColor = [&] { return random() | (below(2) ? 0xFF000000 : 0); };
    // Weak, because removing a view may end others that the list still names; the loop drops the
    // entries that have become null.
    std::vector<WeakRef<CView>> views;
    const auto addUnder = [&](CView& parent) {
        views.emplace_back(
            &AddBox(parent, Rect::FromSize(below(120) - 20, below(120) - 20, below(150), below(150)), anyColor()));
    };
    // Adding stands twice among the eleven entries, to make up for removals. It gets a random view
    // as parent, so boxes also nest.
    const std::function<void(CView&)> changes[] = {
        addUnder,
        addUnder,
        [&](CView& view) { view.SetPosition(below(200) - 80, below(200) - 80); },
        [&](CView& view) { view.SetSize(below(150), below(150)); },
        [&](CView& view) { view.SetVisible(below(3) != 0); },
        [&](CView& view) { view.SetAlpha(below(2) ? 255 : below(256)); },
        [&](CView& view) { view.SetBackColor(anyColor()); },
        [&](CView& view) { view.SetClipChildren(below(2)); },
        [&](CView& view) { view.SetFlatten(below(4) == 0); },
        [&](CView& view) { below(2) ? view.BringToFront() : view.SendToBack(); },
        [&](CView& view) { below(3) ? view.DropCaches(), view.Invalidate() : view.Remove(); },
    };
    CView& stage = AddBox(page, AREA, GREEN);
    // Clipping keeps every change inside AREA, so comparing the rows down to its bottom is enough.
    stage.SetClipChildren(true);

    const std::span<const uint32_t> screen = CScreenCompositor::GetInstance().GetScreenPixels();
    for (int step = 0; step < 400; ++step) {
        std::erase(views, nullptr);
        // With fewer than 8 views one is always added, so below never gets an empty list's size as
        // its limit.
        views.size() < 8 ? addUnder(stage) : changes[below(std::size(changes))](*views[below(views.size())]);
        Settle();
        // A copy is needed, since the span looks at the live screen, which the redraw below
        // overwrites. It holds 400 full rows of the display.
        const std::vector<uint32_t> partial(screen.begin(), screen.begin() + AREA.bottom * DisplayRect().Width());
        stage.DropCaches();
        stage.Invalidate();
        stage.InvalidateRect();
        Settle();
        // Stops at the first mismatch, because later steps build on the same views.
        ASSERT_TRUE(std::equal(partial.begin(), partial.end(), screen.begin())) << "step " << step;
    }
}

// Pages stay alive behind the one that is shown. Those hidden behind an opaque one must not keep their pixels, and must
// be drawn again whichever way they come back into sight.
TEST_F(Compositor, ViewWhollyBehindAnOpaqueOneGivesUpItsCacheUntilItIsSeenAgain) {
    // Each entry ends the full cover in another way: hidden, moved so that 600 columns come free,
    // translucent as a whole, lowered, translucent in its background only, or gone.
    const std::function<void(CView&)> uncoverings[] = {
        [](CView& front) { front.SetVisible(false); },
        [](CView& front) { front.SetX(600); },
        [](CView& front) { front.SetAlpha(128); },
        [](CView& front) { front.SendToBack(); },
        [](CView& front) { front.SetBackColor(0x80FF0000); },
        [](CView& front) { front.Remove(); },
    };
    const std::span<const uint32_t> screen = CScreenCompositor::GetInstance().GetScreenPixels();
    for (size_t index = 0; index < std::size(uncoverings); ++index) {
        CView& behind = CreateObject<GradientPainter>(page).GetView();
        behind.SetSize(DisplayRect().Width(), DisplayRect().Height());
        // Created after the gradient and therefore above it. The reference is weak because the
        // last entry removes the view, and the clean-up must then skip it.
        const WeakRef<CView> front(&AddBox(page, DisplayRect(), RED));
        Settle();
        // No surface means that the hidden view has given up its pixels.
        EXPECT_EQ(behind.GetSurface(), nullptr) << index;
        EXPECT_EQ(ColorAt(50, 50), RED) << index;

        uncoverings[index](*front);
        Settle();
        EXPECT_NE(behind.GetSurface(), nullptr) << index;
        const std::vector<uint32_t> shown(screen.begin(), screen.end());
        page.DropCaches();
        page.Invalidate();
        page.InvalidateRect();
        Settle();
        EXPECT_TRUE(std::equal(shown.begin(), shown.end(), screen.begin())) << index;
        behind.Remove();
        if (front) {
            front->Remove();
        }
    }
}

TEST_F(Compositor, RotatedViewIsDrawnAndErasedBeyondItsOwnRectangle) {
    // The search for ink covers the whole display and would find the cursor too.
    HideCursor();
    CView& bar = AddBox(page, {100, 100, 200, 140}, RED);
    bar.SetPivotX(50);
    bar.SetPivotY(20);
    bar.SetRotation(90);
    Settle();
    // The 100 x 40 bar turns about (150, 120) and becomes 40 wide and 100 high, reaching 30 pixels
    // above and below its own rectangle.
    EXPECT_EQ(FindInk(DisplayRect(), BLUE), (Rect{130, 70, 170, 170}));
    bar.Remove();
    Settle();
    EXPECT_TRUE(FindInk(DisplayRect(), BLUE).IsEmpty());
}

TEST_F(Compositor, ColorMatrixBackdropBlurAndHandDrawnPixels) {
    CView& swapped = AddBox(page, {0, 0, 100, 100}, RED);
    // Four rows of five factors: the first two swap red and green, the others keep blue and alpha.
    // The red box therefore shows green.
    swapped.SetColorMatrix({0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0});
    swapped.SetUseColorMatrix(true);
    CView& dialog = AddBox(page, {300, 0, 310, 10}, 0);
    // Keeps the pixels written by hand, which fill the first row of the 10 pixel wide view, when
    // the view is painted again.
    dialog.SetPreserveContents(true);
    std::fill_n(dialog.GetPixels().begin(), 10, RED);
    Settle();
    EXPECT_EQ(ColorAt(99, 50), GREEN);

    dialog.SetBlurBackdrop(true);
    // The second pass must give the same values; a blur that took its own output as input would
    // drift.
    for (int pass = 0; pass < 2; ++pass) {
        ClearBlits();
        dialog.Invalidate();
        Settle();
        EXPECT_THAT(TakeBlits(), ElementsAre(DisplayRect()));
        // A window of 21 pixels around x 99 spans 89 to 109: 11 green columns and 10 blue ones.
        // That gives green 133 and blue 121.
        EXPECT_EQ(ColorAt(99, 50), 0xFF000000 | 255 * 11 / 21 << 8 | 255 * 10 / 21);
        EXPECT_EQ(FindInk({200, 0, 400, 50}, BLUE), (Rect{300, 0, 310, 1})) << "the view itself stays sharp";
    }
}

TEST_F(Compositor, ImpossibleSizesDrawNothing) {
    CWidget& widget = CreateObject<CWidget>(page);
    // Negative, empty and too large: in each case the view gets no pixels and the page stays
    // visible.
    for (const int32_t size : {-100, 0, 70000}) {
        widget.GetView().SetSize(size, size);
        Settle();
        EXPECT_TRUE(widget.GetView().GetPixels().empty());
        EXPECT_EQ(ColorAt(0, 0), BLUE);
    }
}

TEST_F(Compositor, SavedScreenIsPutBack) {
    CBackBuffer::GetInstance().SaveScreen();
    page.SetBackColor(RED);
    Settle();
    // No Settle follows, as the page is red by now and only the restored copy is blue.
    CBackBuffer::GetInstance().RestoreScreen();
    EXPECT_EQ(ColorAt(1023, 767), BLUE);
}

TEST_F(Compositor, SceneMatchesItsReference) {
    BuildScene(Content());
    Settle();
    EXPECT_TRUE(MatchesReference("toolkit_scene", SCENE_AREA));
}

} // namespace
} // namespace host
