/*
 * Checks how drop-downs and list boxes choose by key and pointer, where the popup list opens, and
 * how markers in the options change what is shown. The fixture puts each drop-down in a row of its
 * own inside one vertical list, so popups have neighbours to cover. A choice is only reported; the
 * value changes when the test, as the owner, sets it. Later tests use a list box alone, to the
 * right of the rows.
 */
#include "gui/containers/row_container.h"
#include "gui/containers/vertical_list.h"
#include "gui/widgets/drop_down.h"
#include "gui/widgets/refresh_gate.h"
#include "tests/support/widget_fixture.h"

namespace host {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class DropDownTest : public WidgetTest {
protected:
    // `top` places the widget within its row, as the row's margin.
    CDropDown& AddInRow(OptionList options, uint16_t chosen, int32_t top = 0) {
        auto& row =
            Add<CRowContainer>(*m_rows.GetContentView(), Bounds(0, 0, 300, 40) + Properties{{PROP_BOX_MARGIN_Y, top}});
        const Properties properties = {{PROP_FOCUSABLE, 1},
                                       {PROP_FONT_SIZE, 14},
                                       {PROP_TEXT_COLOR, 0xFFEEEEEE},
                                       {PROP_DROP_DOWN_ARROW_WIDTH, 20},
                                       {PROP_DROP_DOWN_ARROW_HEIGHT, 20},
                                       {PROP_LIST_TEXT_COLOR_FOCUSED, 0xFF00FFFF}};
        auto& dropDown = Add<CDropDown>(*row.GetContentView(), Bounds(0, 0, 200, 30) + properties);
        Refresh(dropDown, std::move(options), DISPLAY_STYLE_OPTION, TypedValue::From(chosen));
        // The newest drop-down takes the focus, so keys go to it until a test clicks or focuses
        // another.
        Focus(dropDown);
        return dropDown;
    }

    CVerticalListContainer& m_rows = Add<CVerticalListContainer>(Page(), Bounds(0, 0, 400, 500));
};

TEST_F(DropDownTest, KeysChooseFromALongList) {
    CDropDown& dropDown = AddInRow(NumberedOptions(25), 12);
    const CListBox& list = dropDown.GetPopupList();
    Type(u"+");
    EXPECT_THAT(TakeValues<int32_t>(), ElementsAre(13));
    EXPECT_EQ(dropDown.GetTextElement().GetText(), u"Option 12") << "only the owner changes the value";

    dropDown.SetValue(TypedValue::From(uint16_t{13}));
    PressEnter();
    // Of the 25 options ten are shown at a time, with 8 pixels added to the rows. The list must
    // open already scrolled to row 13.
    EXPECT_EQ(list.GetView().Height(), 10 * list.GetRow(0).GetView().Height() + 8);
    EXPECT_TRUE(list.GetView().GetScreenRect().Contains(list.GetRow(13).GetView().GetScreenRect()));
    EXPECT_FALSE(gGuiRefreshAllowed);
    PressKey(SCAN_DOWN);
    PressKey(SCAN_ESC);
    EXPECT_FALSE(list.GetView().Visible());
    EXPECT_THAT(TakeReports(), IsEmpty());
    EXPECT_TRUE(gGuiRefreshAllowed);

    PressEnter();
    PressKey(SCAN_HOME);
    RunFor(110);
    // With ten rows to a page, Page Down after Home goes to the end of the second page, row 19,
    // not to row 10.
    PressKey(SCAN_PAGE_DOWN);
    PressEnter();
    EXPECT_THAT(TakeValues<int32_t>(), ElementsAre(19));
}

TEST_F(DropDownTest, PointerChoosesOverTheNextRowAndTheRowsKeepTheirOrder) {
    CDropDown& upper = AddInRow(NumberedOptions(4), 0);
    CDropDown& lower = AddInRow(NumberedOptions(4), 0);

    Click(upper.GetArrowButton().GetView());
    // The open list lies over the lower row, so this click must reach the list and not the widget
    // beneath it.
    Click(upper.GetPopupList().GetRow(1).GetView());
    EXPECT_THAT(TakeValues<int32_t>(), ElementsAre(1));
    EXPECT_FALSE(upper.IsOpen() || lower.IsOpen());
    PressKey(SCAN_DOWN);
    EXPECT_TRUE(HasFocus(lower));
    // One row of 40 is still above it: opening a list over the lower row has not moved the rows
    // about.
    EXPECT_EQ(lower.GetView().GetScreenY(), 40);

    Click(lower.GetView());
    EXPECT_TRUE(lower.IsOpen());
    Click(700, 700);
    EXPECT_FALSE(lower.IsOpen());
}

TEST_F(DropDownTest, ListOpensUpwardsAtTheBottomAndLetsGoWhenRemoved) {
    Add<CRowContainer>(*m_rows.GetContentView(), Bounds(0, 0, 300, 450));
    CDropDown& dropDown = AddInRow(NumberedOptions(5), 0);
    PressEnter();
    // The first row pushes the widget down to 450, and the list ends 6 pixels above it.
    EXPECT_EQ(dropDown.GetPopupList().GetView().GetScreenRect().bottom, 444);

    // The list is still open here. Enter reports the choice, and the callback removes the whole
    // tree, the reporting drop-down included, before that report has returned. Refreshing must be
    // allowed again all the same, since the flag is global and would stay off for good.
    dropDown.SetCallback([this](void*, WidgetEvent&) { m_rows.GetView().Remove(); });
    PressEnter();
    EXPECT_TRUE(gGuiRefreshAllowed);
}

// The rows of the list are taller than their text, and the highlight fills a whole row.
TEST_F(DropDownTest, AnUpwardListEndsJustAboveItsWidgetAndCentresTheTextOfItsRows) {
    for (int row = 0; row < 10; ++row) {
        AddInRow(NumberedOptions(3), 0, 5);
    }
    CDropDown& dropDown = AddInRow(NumberedOptions(10), 0, 5);
    ASSERT_EQ(dropDown.GetView().Y(), 5);
    PressEnter();
    const CListBox& list = dropDown.GetPopupList();
    // Measured from the widget, not from its row: the two differ by the margin of 5.
    EXPECT_EQ(list.GetView().GetScreenRect().bottom, dropDown.GetView().GetScreenY() - 6);
    EXPECT_TRUE(MatchesReference("drop_down_upwards", {0, 110, 220, 440}));

    // Row 0 is the chosen one and highlighted, row 1 is plain. Taking the background from each
    // row's own corner makes the ink search work for both.
    for (const int32_t index : {0, 1}) {
        const Rect row = list.GetRow(index).GetView().GetScreenRect();
        const Rect ink = FindInk(row, ColorAt(row.left + 1, row.top + 1));
        // The sum of two edges is twice their middle, so a difference of 2 means one pixel off
        // centre.
        EXPECT_LE(std::abs((ink.top + ink.bottom) - (row.top + row.bottom)), 2) << index;
    }
}

TEST_F(DropDownTest, MarkersAndEscapesDecorateTheValueWithinTheirText) {
    struct Case {
        std::vector<std::optional<std::u16string>> options;
        std::u16string shown;
        Color color;
        size_t rows;
        bool arrow;
    };
    // The hex number after the letter limits the text: 06 cuts "Locked out" to "Locked", while FF
    // is more than "Short" has. An O marker replaces the shown value and hides the arrow, an N
    // marker leaves both alone, and neither counts as a row. A C escape decorates its own option,
    // which remains a row, as do a missing option and a bare "[:C".
    const Case cases[] = {
        {{u"Off", u"On", u"[:O 06 R    ]Locked out"}, u"Locked", 0xFFFF0037, 2, false},
        {{u"Off", u"On", u"[:O FF B    ]Short"}, u"Short", 0xFFFFFFFF, 2, false},
        {{u"Off", u"On", u"[:N 06 R    ]Locked"}, u"Off", 0xFFEEEEEE, 2, true},
        {{u"[:C 05 FF00FF00 FF000000 Hello!", std::nullopt}, u"Hello", 0xFF00FF00, 2, true},
        {{u"[:C FF FF00ff00 FF000000 Hi", u"[:C", u"Plain"}, u"Hi", 0xFF000000, 3, true},
    };
    for (const Case& test : cases) {
        CDropDown& dropDown = AddInRow({.options = test.options}, 0);
        EXPECT_EQ(dropDown.GetTextElement().GetText(), test.shown);
        EXPECT_EQ(dropDown.GetTextView().ForeColor(), test.color);
        EXPECT_EQ(dropDown.GetPopupList().GetRowCount(), test.rows);
        EXPECT_EQ(dropDown.GetArrowButton().GetView().Visible(), test.arrow);
    }
}

TEST_F(DropDownTest, ListBoxSurvivesAShorterAndAnEmptyList) {
    auto& list = Add<CListBox>(Page(), Bounds(500, 0, 200, 100) + Properties{{PROP_FOCUSABLE, 1}});
    Refresh(list, NumberedOptions(8), DISPLAY_STYLE_OPTION, TypedValue::From(uint16_t{7}));
    Focus(list);

    // The chosen row 7 no longer exists. End must find the new last row, 1, and the height must
    // shrink to two rows.
    list.SetData(NumberedOptions(2));
    PressKey(SCAN_END);
    PressEnter();
    EXPECT_THAT(TakeValues<int32_t>(), ElementsAre(1));
    EXPECT_EQ(list.GetView().Height(), 2 * list.GetRow(0).GetView().Height() + 8);

    list.SetData(OptionList{});
    // With no rows there is nothing to step to or to choose, so none of the three keys may report.
    Type(u"+-\r");
    EXPECT_THAT(TakeReports(), IsEmpty());
}

// The second click of a double click would land on whatever row the first one brought under the pointer.
TEST_F(DropDownTest, ADoubleClickOnARowOpensItOnce) {
    auto& list = Add<CListBox>(Page(), Bounds(500, 0, 200, 100) + Properties{{PROP_FOCUSABLE, 1}});
    Refresh(list, NumberedOptions(3), DISPLAY_STYLE_OPTION, TypedValue::From(uint16_t{0}));
    Focus(list);
    const CView& row = list.GetRow(1).GetView();

    Click(row);
    Click(row);
    Click(row);
    EXPECT_THAT(TakeValues<int32_t>(), ElementsAre(1, 1)) << "a third click begins anew";
    // The third click has begun a new pair. Without this pause the next one would complete it and
    // be swallowed.
    RunFor(600);
    Click(row);
    Click(list.GetRow(2).GetView());
    EXPECT_THAT(TakeValues<int32_t>(), ElementsAre(1, 2)) << "clicks too late or too far apart are clicks of their own";
}

// The time of a double click counts from the drawing that follows the first click, not from any drawing after it: the
// pointer moving off and back, or anything else that repaints, must not make a later click the second of a pair.
TEST_F(DropDownTest, TwoClicksOnARowASecondApartBothActThoughTheScreenWasDrawnBetween) {
    auto& list = Add<CListBox>(Page(), Bounds(500, 0, 200, 100) + Properties{{PROP_FOCUSABLE, 1}});
    Refresh(list, NumberedOptions(3), DISPLAY_STYLE_OPTION, TypedValue::From(uint16_t{0}));
    Focus(list);
    const CView& row = list.GetRow(1).GetView();

    Click(row);
    MovePointer(100, 300);
    RunFor(900);
    // This drawing comes 100 ms before the second click and 900 after the first. If the time were
    // counted from here, the click would pass for the second of a pair.
    list.GetView().Invalidate();
    RunFor(100);
    Click(row);
    EXPECT_THAT(TakeValues<int32_t>(), ElementsAre(1, 1));
}

} // namespace
} // namespace host
