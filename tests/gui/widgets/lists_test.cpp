/*
 * Drives the scrolling lists, the hover menu and the tree with keys, wheel and pointer, and checks
 * the scroll offset, the focus and the drawn thumb in exact pixels. The list tests fill a
 * container with plain buttons and keep pointers to them in display order, so that a test can name
 * the row that should have the focus. The tree tests start from a small ready-made tree. Movements
 * that take time need RunFor or Settle between the input and the check.
 */
#include "gui/containers/horizontal_list.h"
#include "gui/containers/hover_menu_list.h"
#include "gui/containers/tree_node.h"
#include "gui/containers/vertical_list.h"
#include "tests/support/widget_fixture.h"

namespace host {
namespace {

using testing::SizeIs;

class ListTest : public WidgetTest {
protected:
    // Rows are appended to m_rows, so a second call continues the numbering. They go into the
    // content view, which is the part that scrolls, and leave their placing to the list.
    void AddRows(CWidget& list, size_t count, int32_t width, int32_t height) {
        while (count-- > 0) {
            m_rows.push_back(&Add<CPushButton>(*list.GetContentView(), Bounds(0, 0, width, height)));
        }
    }

    // Needs at least one row, because the first one takes the focus. The rows are 150 wide in a
    // list of 200, which keeps them clear of the thumb at x = 190.
    CVerticalListContainer& AddVerticalList(size_t rows, int32_t rowHeight) {
        auto& list = Add<CVerticalListContainer>(Page(), Bounds(0, 0, 200, 100) + Properties{{PROP_LIST_SPACING, 10}});
        AddRows(list, rows, 150, rowHeight);
        Focus(*m_rows.front());
        return list;
    }

    std::vector<CPushButton*> m_rows;
};

TEST_F(ListTest, PageKeysEndAndWheelMoveContentFocusAndThumb) {
    const CView& content = *AddVerticalList(10, 30).GetContentView();

    PressKey(SCAN_PAGE_DOWN);
    // The rows are 30 high with a spacing of 10, so row 3 starts at 120 and stands at 120 - 80 =
    // 40 on the screen, fully in view.
    EXPECT_EQ(content.Y(), -80);
    EXPECT_TRUE(HasFocus(*m_rows[3]));
    // The buttons have neither text nor border, so the thumb is the only ink in the list. It is 26
    // high here and again after the End key, where it touches the bottom at 100.
    EXPECT_EQ(FindInk({0, 0, 200, 100}), (Rect{190, 20, 193, 46}));
    EXPECT_EQ(ColorAt(191, 30), 0xFFFFFFFF);

    PressKey(SCAN_END);
    RunFor(110);
    EXPECT_EQ(content.Y(), -300);
    EXPECT_EQ(FindInk({0, 0, 200, 100}), (Rect{190, 74, 193, 100}));

    TurnWheel(1);
    EXPECT_TRUE(HasFocus(*m_rows[8]));
    PressKey(SCAN_PAGE_UP);
    EXPECT_EQ(content.Y(), -210);
}

TEST_F(ListTest, PageKeysGetPastRowsTallerThanTheList) {
    const CView& content = *AddVerticalList(3, 250).GetContentView();
    // A row of 250 cannot fit into a view of 100, so the keys move through it by one view at a
    // time instead of jumping to the next row.
    for (const int32_t expected : {-100, -200}) {
        PressKey(SCAN_PAGE_DOWN);
        EXPECT_EQ(content.Y(), expected);
    }
    PressKey(SCAN_PAGE_UP);
    // The first step up is 50, not 100: it brings the end of row 0, at 250, to the bottom of the
    // view, as 250 - 150 = 100. The next step is a whole view again.
    EXPECT_EQ(content.Y(), -150);
    PressKey(SCAN_PAGE_UP);
    EXPECT_EQ(content.Y(), -50);
}

TEST_F(ListTest, ContentOnePixelTooTallCannotBeDraggedAway) {
    const CView& content = *AddVerticalList(1, 101).GetContentView();
    // The pointer travels 80 up, but the offset stops at 100 - 101 = -1.
    Drag({50, 90}, {50, 10});
    EXPECT_EQ(content.Y(), -1);
}

TEST_F(ListTest, ShrinkingContentComesBackIntoView) {
    const CView& content = *AddVerticalList(10, 30).GetContentView();
    PressKey(SCAN_END);
    RunFor(110);
    // Two rows remain, and with the new height of row 1 they take 30 + 10 + 31 = 71. That fits
    // into 100, so the old offset of -300 has to return to 0.
    for (size_t i = 2; i < m_rows.size(); ++i) {
        m_rows[i]->SetState(WIDGET_STATE_HIDDEN);
    }
    m_rows[1]->GetView().SetHeight(31);
    Settle();
    EXPECT_EQ(content.Y(), 0);
    EXPECT_TRUE(FindInk({0, 0, 200, 100}).IsEmpty()) << "the thumb is gone";
}

TEST_F(ListTest, HorizontalListWrapsScrollsAndActivates) {
    auto& list =
        Add<CHorizontalListContainer>(Page(), Bounds(0, 0, 250, 40) + Properties{{PROP_LIST_ACTIVATE_ON_FOCUS, 1}});
    AddRows(list, 4, 100, 40);
    Focus(*m_rows[0]);

    PressKey(SCAN_LEFT);
    RunFor(110);
    EXPECT_TRUE(HasFocus(*m_rows[3]));
    // Four buttons of 100 make 400 in a width of 250, so the far end is at 250 - 400 = -150.
    EXPECT_EQ(list.GetContentView()->X(), -150);
    PressKey(SCAN_RIGHT);
    RunFor(110);
    EXPECT_TRUE(HasFocus(*m_rows[0]));
    EXPECT_EQ(list.GetContentView()->X(), 0);
    // One report for each of the two key moves; the direct call to Focus at the start adds none.
    EXPECT_THAT(TakeReports(), SizeIs(2));
}

TEST_F(ListTest, HoverMenuOpensFromItsCornerAndClosesToTheLeft) {
    auto& menu = Add<CHoverMenuList>(Page(), Bounds(900, 100, 100, 200));
    AddRows(menu, 2, 100, 30);

    // The menu covers x 900 to 1000 and y 100 to 300. Entering 10 pixels from its left edge does
    // nothing, while 90 pixels from it opens the menu.
    MovePointer(910, 110);
    EXPECT_FALSE(menu.IsExpanded());
    MovePointer(990, 110);
    RunFor(710);
    Focus(*m_rows[0]);
    PressKey(SCAN_DOWN);
    EXPECT_TRUE(HasFocus(*m_rows[1]));

    // This point is below the menu, and leaving that way keeps it open. The pointer then goes back
    // inside first, so that the next move really leaves to the left.
    MovePointer(950, 400);
    EXPECT_TRUE(menu.IsExpanded());
    MovePointer(950, 110);
    MovePointer(800, 110);
    RunFor(710);
    EXPECT_FALSE(menu.GetView().Visible());
    EXPECT_EQ(menu.GetView().X(), 900);
}

// The tree is built by the member initialisers, which run in the order of declaration: the list,
// then A, then its children, then B. A node declared before its parent would be added to a
// reference that is not set yet.
class TreeTest : public WidgetTest {
protected:
    CTreeNodeContainer& AddNode(CWidget& parent, std::u16string_view name, bool expandable = false) {
        const Properties properties = {{PROP_WIDTH, 300},
                                       {PROP_AUTO_HEIGHT, 1},
                                       {PROP_FONT_SIZE, 14},
                                       {PROP_FOCUSABLE, 1},
                                       {PROP_TREE_EXPANDABLE, expandable}};
        return Add<CTreeNodeContainer>(*parent.GetContentView(), properties, name);
    }

    CVerticalListContainer& m_list = Add<CVerticalListContainer>(Page(), Bounds(0, 0, 300, 100));
    CTreeNodeContainer& m_a = AddNode(m_list, u"A", true);
    CTreeNodeContainer& m_a1 = AddNode(m_a, u"A1");
    CTreeNodeContainer& m_a2 = AddNode(m_a, u"A2");
    CTreeNodeContainer& m_b = AddNode(m_list, u"B");
};

TEST_F(TreeTest, KeysWalkTheVisibleNodesInDisplayOrder) {
    Focus(m_a);
    PressKey(SCAN_DOWN);
    EXPECT_TRUE(HasFocus(m_b));
    EXPECT_EQ(m_b.GetView().GetScreenY(), 23);

    PressKey(SCAN_UP);
    PressKey(SCAN_RIGHT);
    // B is expected twice, since the focus stays on the last node when there is nothing below it.
    for (const CTreeNodeContainer* expected : {&m_a1, &m_a2, &m_b, &m_b}) {
        PressKey(SCAN_DOWN);
        EXPECT_TRUE(HasFocus(*expected));
    }
    PressKey(SCAN_UP);
    EXPECT_TRUE(HasFocus(m_a2));
    EXPECT_EQ(m_a2.GetView().GetScreenX(), m_a.GetView().GetScreenX() + 20);
    // A node is 23 high. With A open, three of them stand above B: 3 * 23 = 69.
    EXPECT_EQ(m_b.GetView().GetScreenY(), 69);
}

TEST_F(TreeTest, PointerFoldsANodeAndPressesItsButton) {
    Settle();
    // The left end of the node folds it and sends the owner no report. The click at 270, near the
    // right end of the 300, gives exactly one.
    Click(20, 10);
    EXPECT_TRUE(m_a1.GetView().Visible());
    Click(21, 10);
    EXPECT_TRUE(TakeReports().empty());
    Click(270, 10);
    EXPECT_THAT(TakeReports(), SizeIs(1));

    m_list.GetView().BroadcastMessage(GUI_MSG_COLLAPSE_ALL);
    Settle();
    EXPECT_EQ(m_b.GetView().GetScreenY(), 23);
}

TEST_F(TreeTest, PageDownScrollsByAViewportWithTheFocusAtItsEdge) {
    for (int i = 0; i < 12; ++i) {
        AddNode(m_list, u"C");
    }
    Focus(m_a);
    PressKey(SCAN_PAGE_DOWN);
    // The view now ends at 107 + 100 = 207 = 9 * 23, the bottom edge of the ninth node, which has
    // the focus.
    EXPECT_EQ(m_list.GetContentView()->Y(), -107);
    EXPECT_EQ(Focused()->GetScreenRect().bottom, 100);
    PressKey(SCAN_PAGE_UP);
    EXPECT_EQ(Focused()->GetScreenY(), 0);
}

} // namespace
} // namespace host
