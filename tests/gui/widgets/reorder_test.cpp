/*
 * Drives a reorderable list and grid with the pointer and the keyboard, then checks where the
 * items lie, what is reported and how the focus moves. AddList gives the list its identifiers as
 * its value; DragAndReport makes one drag and decodes the last report. m_items keeps the order of
 * creation, so an index names the same widget wherever it has been dragged.
 */
#include "gui/containers/reorder_grid.h"
#include "gui/containers/reorder_list.h"
#include "tests/support/widget_fixture.h"

namespace host {
namespace {

using testing::ElementsAre;
using Ids = std::vector<uint16_t>;

class ReorderTest : public WidgetTest {
protected:
    void AddList(const Ids& ids) {
        const Properties vertical = {{PROP_ORIENTATION, ORIENTATION_VERTICAL}, {PROP_LIST_SPACING, 10}};
        m_list = &Add<CReorderList>(Page(), Bounds(0, 0, 200, 700) + vertical);
        AddItems(*m_list, ids.size());
        // The value is the raw array, two bytes per identifier, in the order of the items.
        m_list->SetValue(TypedValue::FromBytes({reinterpret_cast<const uint8_t*>(ids.data()), 2 * ids.size()}));
        Settle();
    }

    void AddItems(CWidget& container, size_t count) {
        while (count-- > 0) {
            m_items.push_back(&Add<CPushButton>(*container.GetContentView(), Bounds(0, 0, 100, 40)));
        }
    }

    Ids DragAndReport(int32_t fromY, int32_t toY) {
        Drag({50, fromY}, {70, toY});
        const std::vector<TypedValue> reports = TakeReports();
        const auto bytes = reports.empty() ? std::span<const uint8_t>() : reports.back().Bytes();
        const auto* first = reinterpret_cast<const uint16_t*>(bytes.data());
        // Pointers cannot become uint16_t elements, so this is the iterator-range constructor;
        // without a report the range is empty.
        return {first, first + bytes.size() / 2};
    }

    CReorderList* m_list = nullptr;
    std::vector<CPushButton*> m_items;
};

TEST_F(ReorderTest, ItemsChangePlacesAtHalfANeighbourAndTheFocusOrderFollows) {
    AddList({3, 1, 7});
    // Items are 40 high with gaps of 10. Moved by 29, the first one's lower edge is at 69, short
    // of its neighbour's middle at 70; moved by 30, it swaps.
    EXPECT_THAT(DragAndReport(10, 39), ElementsAre(3, 1, 7));
    EXPECT_EQ(m_items[0]->GetView().GetScreenRect(), (Rect{0, 0, 100, 40}));
    EXPECT_THAT(DragAndReport(10, 40), ElementsAre(1, 3, 7));
    EXPECT_EQ(m_items[0]->GetView().GetScreenRect(), (Rect{0, 50, 100, 90}));

    App().FocusFirst();
    EXPECT_TRUE(HasFocus(*m_items[1]));
    PressKey(SCAN_DOWN);
    EXPECT_TRUE(HasFocus(*m_items[0]));

    EXPECT_THAT(DragAndReport(130, 0), ElementsAre(7, 1, 3)) << "one quick move passes both";
}

TEST_F(ReorderTest, HiddenAndRemovedItemsDoNotShiftTheIdentifiers) {
    AddList({3, 5, 1, 7});
    m_items[1]->SetState(WIDGET_STATE_HIDDEN);
    EXPECT_THAT(DragAndReport(10, 40), ElementsAre(1, 3, 7));

    m_items[3]->GetView().Remove();
    EXPECT_THAT(DragAndReport(10, 12), ElementsAre(1, 3));
}

TEST_F(ReorderTest, LongListWithEqualIdentifiersReportsTenAndKeepsAll) {
    AddList({9, 9, 2, 3, 4, 5, 6, 7, 8, 1, 10, 11});
    // The last item starts at 550. Dropped at the top, it pushes 1 and 10 out of the report,
    // though their widgets stay.
    EXPECT_THAT(DragAndReport(560, 10), ElementsAre(11, 9, 9, 2, 3, 4, 5, 6, 7, 8));
    EXPECT_EQ(m_items[10]->GetView().Y(), 550);
}

TEST_F(ReorderTest, GridWrapsRowsAndOrdersTheFocusByPosition) {
    auto& grid = Add<CReorderGrid>(Page(), Bounds(0, 0, 340, 200) +
                                               Properties{{PROP_BOX_SPACING_X, 10}, {PROP_BOX_SPACING_Y, 5}});
    AddItems(grid, 4);
    // Three items take 320 of the 340 pixels, so the fourth wraps to 40 + 5.
    EXPECT_EQ(m_items[3]->GetView().GetScreenRect(), (Rect{0, 45, 100, 85}));

    Drag({160, 20}, {230, 30});
    EXPECT_EQ(m_items[1]->GetView().GetScreenRect(), (Rect{220, 0, 320, 40}));
    Focus(*m_items[2]);
    PressKey(SCAN_RIGHT);
    EXPECT_TRUE(HasFocus(*m_items[1]));
}

} // namespace
} // namespace host
