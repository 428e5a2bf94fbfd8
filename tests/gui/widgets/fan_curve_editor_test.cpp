/*
 * Drags the points of a fan curve and checks the limits set by their neighbours, the tooltip and
 * the way back to the profile. The fixture gives the editor one button for each point and loads
 * the manual curve. The editor lies at the page's origin, so a point's temperature and duty are
 * also its pointer position.
 */
#include "gui/text/tooltip.h"
#include "gui/widgets/fan_curve_editor.h"
#include "tests/support/widget_fixture.h"

namespace host {
namespace {

using testing::ElementsAre;
using testing::SizeIs;

// Duty is measured from the top: a smaller number is a higher duty.
constexpr FAN_PROFILE_RECORD PROFILE = {.Manual = {{0, 101, 248, 347, 495}, {200, 180, 120, 60, 0}}};

class FanCurveEditorTest : public WidgetTest {
protected:
    FanCurveEditorTest() {
        for (size_t i = 0; i < FAN_CURVE_POINTS; ++i) {
            Add<CPushButton>(*m_editor.GetContentView(), Bounds(0, 0, 21, 21));
        }
        m_editor.SetMode(FAN_MODE_MANUAL);
        m_editor.RestorePoints();
        Settle();
    }

    CFanCurveEditor& m_editor =
        Add<CFanCurveEditor>(Page(), Bounds(0, 0, 516, 267) + Properties{{PROP_GRAPH_PROFILE, &PROFILE}});
    const CTooltip& m_tooltip = CDesktop::GetInstance().GetTooltip();
};

TEST_F(FanCurveEditorTest, DraggedPointKeepsItsDistanceAndShowsItsValues) {
    MovePointer(248, 120);
    PressButton();
    MovePointer(110, 74);
    EXPECT_EQ(m_editor.GetPoints().Temperature[2], 124u);
    EXPECT_EQ(m_tooltip.GetText(), u"Temperature: 25°C\nFan Power Duty: 70%");
    EXPECT_EQ(m_tooltip.GetView().Width(), 140);
    EXPECT_TRUE(m_tooltip.GetView().Visible());

    // Same drag, other side: the point stops at 347 - 25 = 322, as it stopped at 101 + 23 = 124
    // before.
    MovePointer(330, 74);
    EXPECT_EQ(m_editor.GetPoints().Temperature[2], 322u);
    ReleaseButton();
    EXPECT_FALSE(m_tooltip.GetView().Visible());
    EXPECT_THAT(TakeReports(), SizeIs(1));
    EXPECT_TRUE(m_editor.GetSettings().modified);
}

TEST_F(FanCurveEditorTest, DutyNeverFallsAndUndoBringsTheCurveBack) {
    // Raising point 2 to 30 takes point 3 along from 60; lowering it to 200 takes point 1 along
    // from 180.
    Drag({248, 120}, {248, 30});
    EXPECT_THAT(m_editor.GetPoints().Duty, ElementsAre(200, 180, 30, 30, 0));
    Drag({248, 30}, {248, 400});
    EXPECT_THAT(m_editor.GetPoints().Duty, ElementsAre(200, 200, 200, 30, 0));
    Drag({347, 30}, {700, 30});
    EXPECT_THAT(m_editor.GetPoints().Temperature, ElementsAre(0, 101, 248, 495, 495));

    m_editor.RestorePoints();
    Settle();
    EXPECT_EQ(m_editor.GetPoints().Duty, PROFILE.Manual.Duty);
    EXPECT_EQ(m_editor.GetPoints().Temperature, PROFILE.Manual.Temperature);
    EXPECT_FALSE(m_editor.GetSettings().modified);
}

} // namespace
} // namespace host
