/*
 * Checks where views end up on the screen after their size, alignment, order or properties change,
 * and when change listeners run. The tests work on one pane, 300 by 100 at the origin, so child
 * rectangles read as pane coordinates until a test moves the pane. Layout and alignment follow the
 * setters directly, while listeners and painting wait until the loop has settled. Switching a
 * child in or out of the layout, or turning the direction, needs an explicit layout run before the
 * rectangles are read.
 */
#include "gui/view/box_layout.h"
#include "gui/widget_base/widget.h"
#include "tests/support/gui_fixture.h"

#include <gmock/gmock.h>

namespace host {
namespace {

using testing::ElementsAre;

class Layout : public GuiTest {
protected:
    CView& AddItem(int32_t width, int32_t height) {
        CView& item = AddBox(pane, {0, 0, width, height}, 0);
        // Tells the pane of the child once it has its size, so that a layout can place it.
        pane.OnChildAdded(item);
        return item;
    }
    // Lists the rectangles in child order, which can differ from the layout's own order, and
    // includes children excluded from the layout.
    std::vector<Rect> ItemRects() const {
        std::vector<Rect> rects;
        for (const CView& child : pane.Children()) {
            rects.push_back(child.GetScreenRect());
        }
        return rects;
    }

    CView& pane = AddBox(Content(), {0, 0, 300, 100}, 0);
};

TEST_F(Layout, BoxLayoutWrapsFlowsAroundFixedChildrenAndForgetsRemovedOnes) {
    auto& layout = pane.CreateLayout<CBoxLayout>();
    layout.SetSpacingX(10);
    layout.SetSpacingY(10);
    CView& first = AddItem(100, 20);
    CView& second = AddItem(100, 20);
    CView& third = AddItem(100, 20);
    // Two items and a gap take 210 of the 300 pixels. A third would need 320, so it wraps to y 20
    // + 10 = 30, and the content ends at 50.
    EXPECT_THAT(ItemRects(), ElementsAre(Rect{0, 0, 100, 20}, Rect{110, 0, 210, 20}, Rect{0, 30, 100, 50}));
    EXPECT_EQ(layout.GetContentHeight(), 50);

    first.BringToFront();
    second.Remove();
    // Puts the children back into the layout's order, in which the first item still leads although
    // it was brought to the front. The third moves up into the removed item's place.
    layout.ApplyItemOrder(pane);
    EXPECT_EQ(pane.GetFirstChild(), &first);
    EXPECT_THAT(ItemRects(), ElementsAre(Rect{0, 0, 100, 20}, Rect{110, 0, 210, 20}));

    third.SetExcludeFromLayout(true);
    third.SetX(50);
    pane.RunLayout();
    // The excluded child stays at 50 to 150, and the first item flows round it, to 150 + 10 = 160.
    EXPECT_THAT(ItemRects(), ElementsAre(Rect{160, 0, 260, 20}, Rect{50, 0, 150, 20}));

    third.SetExcludeFromLayout(false);
    layout.SetDirectionMode(CBoxLayout::FROM_BOTTOM_RIGHT);
    pane.RunLayout();
    // From the bottom right the rows stand on the lower edge, at 100 - 20 = 80, and the later
    // child is the one nearer to the right edge.
    EXPECT_THAT(ItemRects(), ElementsAre(Rect{75, 80, 175, 100}, Rect{190, 80, 290, 100}));
}

TEST_F(Layout, MovingEveryRowDoesNotRecurseAndTheParentGrowsWithThem) {
    // Counts how many layout calls are open at once. A layout that moves its rows and is thereby
    // started again from within would push the depth to 2.
    struct DepthMeter : CBoxLayout {
        void Layout(CView& view) override {
            deepest = std::max(deepest, ++depth);
            CBoxLayout::Layout(view);
            --depth;
        }
        int depth = 0;
        int deepest = 0;
    };
    const auto& layout = pane.CreateLayout<DepthMeter>();
    pane.SetAutoHeight(true);
    for (int row = 0; row < 30; ++row) {
        AddItem(300, 10);
    }
    // The first row grows by 5 and pushes the other 29 down, which makes the pane 15 + 29 * 10 =
    // 305 high.
    pane.GetFirstChild()->SetHeight(15);
    EXPECT_EQ(pane.Height(), 305);
    EXPECT_EQ(layout.deepest, 1);
}

TEST_F(Layout, AlignmentOriginsPadsAndKeepingInside) {
    CView& item = AddItem(50, 10);
    item.SetHAlign(ALIGN_CENTER);
    item.SetMarginY(5);
    item.SetVAlign(ALIGN_END);
    pane.SetWidth(101);
    pane.SetX(1000);
    // Centering leaves (101 - 50) / 2 = 25, rounded down, and 1000 + 25 = 1025. The margin lifts
    // the item off the bottom: 100 - 10 - 5 = 85.
    EXPECT_EQ(item.GetScreenRect(), (Rect{1025, 85, 1075, 95}));

    // Other children now count their x from this item's left edge, until one opts out and counts
    // from the pane's again.
    pane.SetChildOrigin(&item);
    CView& follower = AddItem(10, 10);
    EXPECT_EQ(follower.GetScreenX(), 1025);
    follower.SetIgnoreChildOrigin(true);
    EXPECT_EQ(follower.GetScreenX(), 1000);

    pane.SetKeepInside(true);
    pane.SetWidth(34);
    // At x 1000 the pane would end at 1034; it is moved back so that it ends at 1024.
    EXPECT_EQ(pane.X(), 990);

    item.Remove();
    pane.SetAutoWidth(true);
    pane.SetAutoPadA(4);
    pane.SetAutoPadB(6);
    follower.SetWidth(100);
    // The child's 100 plus the pads, 4 and 6. The wider item had to be removed or excluded by
    // nothing else than its smaller width of 50.
    EXPECT_EQ(pane.Width(), 110);
}

TEST_F(Layout, ListenersRunOncePerTurnNewestFirstAndCannotHangTheLoop) {
    std::string calls;
    pane.AddListener(VIEW_EVENT_Y, [&] { calls += 'y'; });
    pane.AddListener(
        VIEW_EVENT_X, [&] { calls += 'x', pane.SetX(7), pane.RunLayout(); }, OwnChanges::Ignore);
    CDeferredCall& dropped = pane.AddListener(VIEW_EVENT_X, [&] { calls += '!'; });
    pane.SetX(1);
    pane.SetX(2);
    // Removed while its call is still pending, so the '!' must not show up.
    pane.RemoveListener(dropped);
    Settle();
    EXPECT_EQ(calls, "xy") << "a layout also counts as a move in y";

    // This listener does hear its own changes and makes a new one on each call. Settling has to
    // return all the same, so the check asks for some growth and no exact width.
    pane.AddListener(VIEW_EVENT_WIDTH, [&] { pane.SetWidth(pane.Width() + 1); });
    pane.SetWidth(1);
    Settle();
    EXPECT_GT(pane.Width(), 1);
}

TEST_F(Layout, PropertiesApplyInOrderAndALookColorOfZeroKeepsTheLastOne) {
    // The later width wins over the earlier one, and the margin set between them still applies to
    // it: the inner view runs from 4 to 100 - 4 = 96.
    static constexpr PROPERTY_LIST_ENTRY PROPERTIES[] = {
        {PROP_WIDTH, 10},
        {PROP_MARGIN_X, 4},
        {PROP_WIDTH, 100},
        {PROP_HEIGHT, 30},
        {PROP_DRAW_FILL, true},
        {PROP_FILL_COLOR, 0xFF112233},
        {PROP_FILL_COLOR_DISABLED, 0},
        {PROP_FILL_COLOR_FOCUSED, 0xFF445566},
        {PROP_IMAGE_ID, PICTURE_CURSOR_HAND},
        {PROP_IMAGE_SET, GUI_IMAGE_SET_GUID},
        {9999, 1},
    };
    CWidget& widget = CreateObject<CWidget>(pane);
    widget.ApplyProperties(PROPERTIES);
    EXPECT_EQ(widget.GetInnerView().GetScreenRect(), (Rect{4, 0, 96, 30}));
    EXPECT_NE(widget.GetView().GetImage(), nullptr);

    const auto fill = [&] {
        widget.UpdateLook();
        Settle();
        return ColorAt(50, 15);
    };
    EXPECT_EQ(fill(), 0xFF112233);
    widget.OnSetFocus();
    EXPECT_EQ(fill(), 0xFF445566);
    widget.OnKillFocus();
    widget.SetState(WIDGET_STATE_DISABLED);
    // The disabled color is 0, so the fill stays as it was last shown, in the focused color, and
    // does not go back to the normal one.
    EXPECT_EQ(fill(), 0xFF445566);
    widget.SetState(WIDGET_STATE_HIDDEN);
    EXPECT_EQ(fill(), 0xFF000000);
}

// A margin keeps the inner view clear of the frame on both sides, whether it comes before the size or after it.
TEST_F(Layout, MarginsShrinkTheInnerViewWhateverTheOrderOfTheProperties) {
    static constexpr PROPERTY_LIST_ENTRY SIZE_FIRST[] = {
        {PROP_WIDTH, 100}, {PROP_HEIGHT, 60}, {PROP_MARGIN_X, 4}, {PROP_MARGIN_Y, 6}};
    static constexpr PROPERTY_LIST_ENTRY MARGINS_FIRST[] = {
        {PROP_MARGIN_X, 4}, {PROP_MARGIN_Y, 6}, {PROP_WIDTH, 100}, {PROP_HEIGHT, 60}};
    for (const PropertyList properties : {PropertyList(SIZE_FIRST), PropertyList(MARGINS_FIRST)}) {
        CWidget& widget = CreateObject<CWidget>(pane);
        widget.ApplyProperties(properties);
        // Both orders give 100 - 4 = 96 and 60 - 6 = 54. A new widget per round keeps the first
        // round's margins out of the second.
        EXPECT_EQ(widget.GetInnerView().GetScreenRect(), (Rect{4, 6, 96, 54}))
            << "margin first: " << (properties[0].Code == PROP_MARGIN_X);
    }
}

} // namespace
} // namespace host
