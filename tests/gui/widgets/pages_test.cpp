/*
 * Tests how containers pass keys and focus among themselves and up to the owner, along with page
 * transitions, the page timer and the row's layout and background. Most tests nest containers, put
 * the focus on a chosen button, send a key and then ask which button has the focus. Where a helper
 * or table runs several cases, it removes its container at the end, so that the next case does not
 * share the screen with it.
 */
#include "gui/containers/horizontal_list.h"
#include "gui/containers/hover_menu_list.h"
#include "gui/containers/popup_page.h"
#include "gui/containers/reorder_list.h"
#include "gui/containers/row_container.h"
#include "gui/containers/setup_page_container.h"
#include "gui/containers/vertical_list.h"
#include "gui/widgets/refresh_gate.h"
#include "gui/widgets/text_label.h"
#include "tests/host/firmware.h"
#include "tests/support/widget_fixture.h"

namespace host {
namespace {

using testing::ElementsAre;
using testing::SizeIs;

class PageTest : public WidgetTest {
protected:
    // All buttons start at (0, 0) and are laid out by their container, so the order of the calls
    // decides the order on the screen.
    CPushButton& AddButton(CWidget& parent) { return Add<CPushButton>(*parent.GetContentView(), Bounds(0, 0, 50, 20)); }
};

TEST_F(PageTest, TransitionsSlideAndFadeAndHoldRefreshesBack) {
    auto& page = Add<CPageContainer>(Page(), Bounds(0, 0, 800, 100));
    const CView& view = page.GetView();

    // The slide takes no more than 400 and slows down nowhere near evenly: halfway through the
    // time the page is still at about 700. Refreshes stay blocked until it has arrived.
    page.StartTransition(PageTransition::SlideIn);
    RunFor(200);
    EXPECT_NEAR(view.X(), 700, 2);
    EXPECT_FALSE(gGuiRefreshAllowed);
    RunFor(200);
    EXPECT_EQ(view.X(), 0);
    EXPECT_TRUE(gGuiRefreshAllowed);

    page.StartTransition(PageTransition::FadeOut);
    RunFor(200);
    EXPECT_NEAR(view.Alpha(), 223, 1);
    RunFor(200);
    EXPECT_FALSE(view.Visible());
    // The fade ends by hiding the page, and the alpha returns to 255, so the page is opaque when
    // it is next made visible.
    EXPECT_EQ(view.Alpha(), 255);

    page.StartTransition(PageTransition::SlideIn);
    RunFor(100);
    // The page goes in the middle of its slide. The block on refreshes must be lifted even so, or
    // it would outlast the page that set it.
    page.GetView().Remove();
    RunFor(100);
    EXPECT_TRUE(gGuiRefreshAllowed);
}

TEST_F(PageTest, KeyModeDecidesWhereAKeyOnTheLastControlLeads) {
    // The values are indexes into the outcomes array below, so the two have to keep the same
    // order.
    enum Outcome { STAYS, WRAPS, LEAVES };
    struct Case {
        PAGE_KEY_MODE mode;
        std::array<Outcome, 3> rightDownTab;
    };
    // The three outcomes stand for the right, down and tab actions, as in the actions array. For
    // PAGE_KEYS_WRAP and down, entry 1 is WRAPS, which is 1, and outcomes[1] is the first button.
    const Case cases[] = {
        {PAGE_KEYS_WRAP, {WRAPS, WRAPS, LEAVES}},         {PAGE_KEYS_PASS_AT_ENDS, {LEAVES, LEAVES, LEAVES}},
        {PAGE_KEYS_TAB_CYCLES, {LEAVES, STAYS, WRAPS}},   {PAGE_KEYS_PASS_DOWN, {WRAPS, LEAVES, LEAVES}},
        {PAGE_KEYS_PASS_UP, {WRAPS, STAYS, LEAVES}},      {PAGE_KEYS_PASS_VERTICAL, {WRAPS, LEAVES, LEAVES}},
        {PAGE_KEYS_STOP_AT_ENDS, {STAYS, STAYS, LEAVES}}, {PAGE_KEYS_PASS_ALL, {LEAVES, LEAVES, LEAVES}},
        {PAGE_KEYS_DIALOG, {LEAVES, STAYS, WRAPS}},
    };
    for (const Case& test : cases) {
        // The popup around the page receives the keys that the page passes on. The button beyond
        // is the popup's own, so focus there shows that the key has left the page.
        auto& outer = Add<CPopupPage>(Page(), Bounds(0, 0, 200, 200));
        auto& page = Add<CPageContainer>(outer.GetView(), {{PROP_PAGE_KEY_MODE, test.mode}});
        const CPushButton& first = AddButton(page);
        const CPushButton& last = AddButton(page);
        const CPushButton& beyond = AddButton(outer);
        const CPushButton* outcomes[] = {&last, &first, &beyond};

        const uint32_t actions[] = {ACTION_RIGHT, ACTION_DOWN, ACTION_NEXT_FIELD};
        for (size_t key = 0; key < std::size(actions); ++key) {
            // Set again for each key, because the one before may have moved the focus.
            Focus(last);
            last.GetView().HandleKey(actions[key]);
            EXPECT_TRUE(HasFocus(*outcomes[test.rightDownTab[key]])) << "mode " << test.mode << ", key " << key;
        }
        outer.GetView().Remove();
    }
}

// Tab goes round every control that the frame holds, in reading order: into groups and rows, past hidden and grey
// controls, and from the last to the first, however the focus got where it is. In a dialog the arrows that its parts
// pass on do the same, forwards and backwards.
TEST_F(PageTest, TabGoesRoundEveryControlInReadingOrderAndADialogsArrowsToo) {
    // Builds a frame with a group, a row and loose buttons, some hidden or disabled, and walks
    // through the five that can take the focus. SCAN_NULL stands for the tab character among the
    // forward keys, and for no backward walk as the last argument.
    const auto check = [&](CPageContainer& frame, std::initializer_list<uint16_t> forwards, uint16_t backwards) {
        AddButton(frame).GetView().SetVisible(false);
        auto& panel = Add<CPageContainer>(*frame.GetContentView(), Bounds(0, 0, 200, 200));
        auto& group = Add<CPageContainer>(*panel.GetContentView(), Bounds(0, 0, 200, 40));
        const CPushButton& first = AddButton(group);
        const CPushButton& second = AddButton(group);
        auto& row = Add<CRowContainer>(*panel.GetContentView(), Bounds(0, 50, 200, 20));
        const CPushButton& inRow = AddButton(row);
        AddButton(row).SetState(WIDGET_STATE_DISABLED);
        const CPushButton& lastInRow = AddButton(row);
        AddButton(panel).GetView().SetVisible(false);
        const CPushButton& last = AddButton(frame);
        const std::vector<const CPushButton*> ring = {&first, &second, &inRow, &lastInRow, &last};
        const std::string name = ToUtf8(frame.GetClassTag());

        for (const uint16_t key : forwards) {
            Focus(second);
            // The walk starts on ring[1], so the steps 2 to 6 expect the entries 2, 3, 4, 0 and 1:
            // one full lap that ends where it began.
            for (size_t step = 2; step <= ring.size() + 1; ++step) {
                key == SCAN_NULL ? Type(u"\t") : PressKey(key);
                EXPECT_TRUE(HasFocus(*ring[step % ring.size()])) << name << ", key " << key << ", step " << step;
            }
        }
        if (backwards != SCAN_NULL) {
            Focus(first);
            // Runs from 4 down to 0. The step is unsigned, so taking 1 from 0 gives the largest
            // number, and adding 1 to that gives 0, which ends the loop. A plain test for step >=
            // 0 would hold for ever.
            for (size_t step = ring.size() - 1; step + 1 > 0; --step) {
                PressKey(backwards);
                EXPECT_TRUE(HasFocus(*ring[step])) << name << " backwards, step " << step;
            }
        }
        frame.GetView().Remove();
    };
    // The two pairs of arrows are tried on separate popups. The plain page in the last call has
    // tab cycling alone, so it gets no arrows.
    check(Add<CPopupPage>(Page(), Bounds(0, 0, 200, 200)), {SCAN_NULL, SCAN_DOWN}, SCAN_UP);
    check(Add<CPopupPage>(Page(), Bounds(0, 0, 200, 200)), {SCAN_RIGHT}, SCAN_LEFT);
    check(Add<CPageContainer>(Page(), Bounds(0, 0, 200, 200) + Properties{{PROP_PAGE_KEY_MODE, PAGE_KEYS_TAB_CYCLES}}),
          {SCAN_NULL}, SCAN_NULL);
}

// A list in a dialog hands a key past its last or first row on to the dialog, once it shows that end; a list that has
// rows left to show scrolls to them first.
TEST_F(PageTest, AListInADialogLetsTheFocusGoOnPastItsEnds) {
    auto& dialog = Add<CPopupPage>(Page(), Bounds(0, 0, 300, 300));
    auto& list = Add<CVerticalListContainer>(*dialog.GetContentView(), Bounds(0, 0, 200, 100));
    std::vector<CPushButton*> rows;
    // Eight rows of 30 make 240 in a list of 100. Only the first two hold a button that can take
    // the focus, and the other entries are null, so just rows[0] and rows[1] may be used below.
    for (int i = 0; i < 8; ++i) {
        auto& row = Add<CRowContainer>(*list.GetContentView(), Bounds(0, 0, 200, 30));
        rows.push_back(i < 2 ? &AddButton(row) : nullptr);
        if (i >= 2) {
            Add<CPushButton>(*row.GetContentView(), Bounds(0, 0, 50, 20)).SetFocusable(false);
        }
    }
    const CPushButton& ok = Add<CPushButton>(*dialog.GetContentView(), Bounds(0, 200, 50, 20));

    Focus(*rows[0]);
    PressKey(SCAN_DOWN);
    EXPECT_TRUE(HasFocus(*rows[1]));
    PressKey(SCAN_DOWN);
    RunFor(200);
    EXPECT_TRUE(HasFocus(*rows[1])) << "the rows below come into sight first";
    // The key was spent on scrolling and the focus stayed where it was. The next press finds the
    // end of the list in sight and goes on to the dialog's own button.
    EXPECT_LT(list.GetContentView()->Y(), 0);
    PressKey(SCAN_DOWN);
    EXPECT_TRUE(HasFocus(ok));
    PressKey(SCAN_DOWN);
    EXPECT_TRUE(HasFocus(*rows[0])) << "from the last control round to the first";
    PressKey(SCAN_UP);
    RunFor(200);
    EXPECT_TRUE(HasFocus(*rows[0])) << "the list comes back to its top first";
    EXPECT_EQ(list.GetContentView()->Y(), 0);
    PressKey(SCAN_UP);
    EXPECT_TRUE(HasFocus(ok)) << "up from the first row, round to the last control";
}

TEST_F(PageTest, UnusedKeysReachTheOwnerAndEndFindsTheLastControl) {
    auto& page = Add<CPageContainer>(Page(), Bounds(0, 0, 200, 200));
    Focus(AddButton(page));
    const CPushButton& last = AddButton(page);

    // The page has no use for this key, so it comes out as one cancel report to the owner.
    PressKey(SCAN_ESC);
    EXPECT_THAT(TakeReports(WIDGET_EVENT_CANCEL), SizeIs(1));
    // The action goes straight to the page, and true means that the page has used it.
    EXPECT_TRUE(page.HandleKey(ACTION_END));
    EXPECT_TRUE(HasFocus(last));
}

TEST_F(PageTest, PopupCirclesPastHiddenChildrenAndTicksTwice) {
    auto& popup = Add<CPopupPage>(Page(), Bounds(0, 0, 200, 200) + Properties{{PROP_PAGE_TIMER, 10}});
    const CPushButton& first = AddButton(popup);
    AddButton(popup).SetState(WIDGET_STATE_HIDDEN);
    const CPushButton& last = AddButton(popup);

    Focus(first);
    // Up from the first button goes round to the last, and left then goes back past the hidden one
    // between them.
    PressKey(SCAN_UP);
    EXPECT_TRUE(HasFocus(last));
    PressKey(SCAN_LEFT);
    EXPECT_TRUE(HasFocus(first));
    // With a setting of 10 the timer fires exactly twice within 1050.
    RunFor(1050);
    EXPECT_THAT(TakeReports(WIDGET_EVENT_TICK), SizeIs(2));
}

TEST_F(PageTest, SetupPageSwitchesTabsAndNamesTheFocusedControl) {
    auto& screen = Add<CVornSetupPageContainer>(Page(), Bounds(0, 0, 400, 200));
    auto& tabs = Add<CHorizontalListContainer>(screen.GetView(), Bounds(0, 0, 400, 20));
    // The first tab gets the focus before the control does. The list of tabs then knows where it
    // stands, and the right key at the end leads from there to the second tab.
    Focus(AddButton(tabs));
    const CPushButton& secondTab = AddButton(tabs);
    CPushButton& control = AddButton(Add<CPageContainer>(screen.GetView(), Bounds(0, 30, 400, 100)));
    // The button's own address serves as its context, so the value in the focus report tells which
    // control it was.
    control.SetOwnerContext(&control);

    Focus(control);
    EXPECT_THAT(TakeValues<void*>(WIDGET_EVENT_CHILD_FOCUSED), ElementsAre(&control));
    PressKey(SCAN_RIGHT);
    EXPECT_TRUE(HasFocus(secondTab));
}

TEST_F(PageTest, RowGrowsWithItsChildrenAndLightsUpBehindThem) {
    const Properties properties = {{PROP_WIDTH, 120},
                                   {PROP_AUTO_HEIGHT, 1},
                                   {PROP_MARGIN_Y, 4},
                                   {PROP_ROW_KEY_MODE, ROW_KEYS_CYCLE},
                                   {PROP_BACK_COLOR_FOCUSED, 0xFF0000FF},
                                   {PROP_BACK_COLOR_HOVER, 0xFF00FF00}};
    auto& row = Add<CRowContainer>(Page(), properties);
    CPushButton* buttons[] = {&AddButton(row), &AddButton(row), &AddButton(row)};
    MovePointer(10, 10);
    // Two buttons of 50 fit into the width of 120 and the third goes to a second line: 2 * 20 plus
    // a margin of 4 above and below is 48.
    EXPECT_EQ(row.GetView().Height(), 48);
    // x = 110 lies to the right of both buttons in the first line, so this pixel shows the row's
    // own background.
    EXPECT_EQ(ColorAt(110, 20), 0xFF00FF00);

    Focus(*buttons[2]);
    // The pointer leaves the row, so that the focus colour is seen without the hover.
    MovePointer(500, 500);
    EXPECT_EQ(ColorAt(110, 20), 0xFF0000FF);
    Type(u"\t");
    EXPECT_TRUE(HasFocus(*buttons[0]));

    for (CPushButton* button : buttons) {
        button->SetState(WIDGET_STATE_DISABLED);
    }
    // With all buttons disabled there is nowhere to go, so the search has to end by itself and
    // leave the focus alone.
    PressKey(SCAN_RIGHT);
    EXPECT_TRUE(HasFocus(*buttons[0])) << "the search gives up after one lap";
}

// A key that comes up from a child before the container has seen any child take the focus.
TEST_F(PageTest, AKeyBeforeAnyFocusStartsAtTheEndThatItComesFrom) {
    // Messages go directly to the container, as if a child had passed the key up. The forward one
    // must find the first button, the backward one the last.
    const auto check = [&](CWidget& container, GuiMessage forward, GuiMessage backward) {
        const CPushButton& first = AddButton(container);
        AddButton(container);
        const CPushButton& last = AddButton(container);
        container.OnMessage(forward);
        EXPECT_TRUE(HasFocus(first)) << ToUtf8(container.GetClassTag());
        // The first message left a focused child behind. It is forgotten here, so that the second
        // message also starts with none.
        container.GetView().SetFocusContent(nullptr);
        container.OnMessage(backward);
        EXPECT_TRUE(HasFocus(last)) << ToUtf8(container.GetClassTag());
        container.GetView().Remove();
    };
    const Properties vertical = {{PROP_ORIENTATION, ORIENTATION_VERTICAL}};
    check(Add<CPageContainer>(Page(), Bounds(0, 0, 200, 200)), GUI_MSG_KEY_DOWN, GUI_MSG_KEY_UP);
    check(Add<CHorizontalListContainer>(Page(), Bounds(0, 0, 200, 40)), GUI_MSG_KEY_RIGHT, GUI_MSG_KEY_LEFT);
    check(Add<CRowContainer>(Page(), Bounds(0, 0, 200, 40)), GUI_MSG_KEY_RIGHT, GUI_MSG_KEY_LEFT);
    check(Add<CReorderList>(Page(), Bounds(0, 0, 60, 200) + vertical), GUI_MSG_KEY_DOWN, GUI_MSG_KEY_UP);
    check(Add<CHoverMenuList>(Page(), Bounds(0, 0, 100, 200)), GUI_MSG_KEY_DOWN, GUI_MSG_KEY_UP);
}

} // namespace
} // namespace host
