/*
 * Drives small widgets through simulated pointer, keyboard and clock, then checks what they report
 * and show. Each test adds its widgets to the fixture's page, acts on them and reads the result
 * from the widget, the cursor, the blits or the reports. Taking the reports also empties them, so
 * a later check sees only what came since. Timed widgets move on only as RunFor lets time pass.
 */
#include "gui/app/compositor.h"
#include "gui/image/image_cache.h"
#include "gui/widgets/clock.h"
#include "gui/widgets/favorite_item.h"
#include "gui/widgets/image_switch.h"
#include "gui/widgets/level_bar.h"
#include "gui/widgets/rotating_image.h"
#include "gui/widgets/slide_switch.h"
#include "gui/widgets/text_label.h"
#include "platform/text.h"
#include "platform/uefi/services.h"
#include "tests/support/widget_fixture.h"

namespace host {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;
using ControlTest = WidgetTest;

TEST_F(ControlTest, LabelSizesItselfToItsText) {
    // One line needs 18 + 4 + 2 * 2 = 26 pixels, so the minimum of 40 decides. Three lines need 54
    // + 4 + 4 = 62 and outgrow it.
    const Properties properties = {{PROP_WIDTH, 200},
                                   {PROP_AUTO_HEIGHT, 1},
                                   {PROP_MARGIN_Y, 2},
                                   {PROP_FONT_SIZE, 14},
                                   {PROP_LABEL_MIN_HEIGHT, 40}};
    auto& label = Add<CTextLabel>(Page(), properties, u"One line");
    EXPECT_EQ(label.GetView().Height(), 40);
    label.SetValue(TypedValue::FromText(u"1\n2\n3"));
    EXPECT_EQ(label.GetView().Height(), 3 * 18 + 4 + 2 * 2);
    // An empty text folds the label to nothing, below even its minimum, while the text element
    // keeps the old text.
    label.SetValue(TypedValue::FromText(u""));
    EXPECT_EQ(label.GetView().Height(), 0);
    EXPECT_EQ(label.GetTextElement().GetText(), u"1\n2\n3");
}

TEST_F(ControlTest, ButtonClicksOnlyWhenItMay) {
    struct Case {
        Properties properties;
        WidgetState state;
        // Reports expected from a click, counted before the focus is moved to the button.
        size_t byPointer;
        size_t byFocus;
    };
    const Case cases[] = {
        {{}, WIDGET_STATE_NORMAL, 1, 0},
        {{}, WIDGET_STATE_DISABLED, 0, 0},
        {{{PROP_FOCUSABLE, 0}}, WIDGET_STATE_NORMAL, 0, 0},
        {{{PROP_FOCUSABLE, 0}, {PROP_BUTTON_CLICK_WITHOUT_FOCUS, 1}}, WIDGET_STATE_NORMAL, 1, 0},
        {{{PROP_BUTTON_ACTIVATE_ON_FOCUS, 1}}, WIDGET_STATE_NORMAL, 0, 1},
    };
    for (const Case& test : cases) {
        auto& button = Add<CPushButton>(Page(), Bounds(0, 0, 100, 30) + test.properties);
        button.SetState(test.state);
        Click(button.GetView());
        EXPECT_THAT(TakeReports(), SizeIs(test.byPointer));
        Focus(button);
        EXPECT_THAT(TakeReports(), SizeIs(test.byFocus));
        // All cases share the same bounds, so the old button must go before the next one is
        // clicked.
        button.GetView().Remove();
    }
}

// A grey button ignores the pointer leaving it, and a button forgets its hover when it loses the focus: neither may
// leave the pointer with the hand, nor keep the button from being entered again.
TEST_F(ControlTest, AButtonUnderThePointerGivesTheHandBackWhenItTurnsGreyOrGoes) {
    const SkBitmap* hand = CImageCache::GetInstance().GetByResource(GUI_IMAGE_SET_GUID, PICTURE_CURSOR_HAND);
    // Compares addresses, not pixels: the cache must hand the test the very bitmap the cursor
    // uses.
    const auto showsHand = [&] { return CScreenCompositor::GetInstance().GetCursorView()->GetImage() == hand; };
    auto& button = Add<CPushButton>(Page(), Bounds(0, 0, 100, 30));
    auto& other = Add<CPushButton>(Page(), Bounds(0, 100, 100, 30));
    MovePointer(50, 15);
    ASSERT_TRUE(showsHand());

    button.SetState(WIDGET_STATE_DISABLED);
    Settle();
    EXPECT_FALSE(showsHand()) << "over the grey button";
    MovePointer(300, 15);
    button.SetState(WIDGET_STATE_NORMAL);
    MovePointer(50, 15);
    EXPECT_TRUE(showsHand()) << "over the button enabled again";
    EXPECT_TRUE(button.IsHovered());

    Focus(button);
    Focus(other);
    button.GetView().Remove();
    Settle();
    EXPECT_FALSE(showsHand()) << "after the button has gone";
}

TEST_F(ControlTest, SwitchAsksForTheOtherSideOnly) {
    auto& toggle = Add<CSlideSwitch>(Page(), Bounds(0, 0, 120, 28) + Properties{{PROP_FOCUSABLE, 1}});
    // With the value 1 the left half is the side already chosen: a click at 30 of 120 asks for
    // nothing, one at 90 asks for 0. Enter asks for 0 again, because the switch stays on until its
    // owner sets another value.
    toggle.SetValue(TypedValue::From(uint8_t{1}));
    Click(30, 14);
    EXPECT_THAT(TakeReports(), IsEmpty());
    Click(90, 14);
    Focus(toggle);
    PressEnter();
    EXPECT_THAT(TakeValues<uint32_t>(), ElementsAre(0, 0));
    EXPECT_TRUE(toggle.IsOn());
}

TEST_F(ControlTest, FavoriteTellsOpeningFromRemoving) {
    Focus(Add<CFavoriteItem>(Page(), Bounds(0, 0, 300, 23), u"Fast Boot"));
    Click(100, 10);
    MiddleClick(290, 10);
    PressEnter();
    EXPECT_THAT(TakeReports(), IsEmpty());

    MiddleClick(100, 10);
    PressKey(SCAN_F4);
    Click(290, 10);
    PressKey(SCAN_DELETE);
    EXPECT_THAT(TakeValues<uint32_t>(), ElementsAre(FAVORITE_REQUEST_OPEN, FAVORITE_REQUEST_OPEN,
                                                    FAVORITE_REQUEST_REMOVE, FAVORITE_REQUEST_REMOVE));
}

TEST_F(ControlTest, LevelBarShowsItsShareEvenOfLargeCounts) {
    auto& bar = Add<CLevelBar>(Page(), Bounds(0, 0, 202, 20));
    // Value, base and expected width, out of a full 200. A base of 0 counts as 100, so 50 gives
    // 100, and 250 stops at the full width. The last case is three quarters, 150, though its value
    // times 200 does not fit 32 bits.
    const std::array<uint32_t, 3> cases[] = {{50, 0, 100}, {0, 0, 0}, {250, 0, 200}, {3u << 29, 1u << 31, 150}};
    for (const auto& [value, base, width] : cases) {
        bar.SetValue(TypedValue::From(value), base);
        EXPECT_EQ(bar.GetBarView().Width(), static_cast<int32_t>(width));
    }
}

TEST_F(ControlTest, ClockFollowsMidnightAndPaintsOnlyChanges) {
    EFI_TIME time = {.Year = 2024, .Month = 2, .Day = 29, .Hour = 23, .Minute = 59, .Second = 58};
    ASSERT_EQ(gRT->SetTime(&time), EFI_SUCCESS);
    auto& clock = Add<CClock>(Page(), Bounds(0, 0, 170, 36));
    const auto reading = [&] { return std::array{clock.GetDateText(), clock.GetWeekdayText(), clock.GetTimeText()}; };
    EXPECT_EQ(clock.GetDateText(), u"20130101");

    RunFor(110);
    EXPECT_THAT(reading(), ElementsAre(u"02/29/2024", u"Thursday", u"23:59"));
    RunFor(3000);
    EXPECT_THAT(reading(), ElementsAre(u"03/01/2024", u"Friday", u"00:00"));
    // The time is now a little past 00:00:01, so one more second changes none of the three texts
    // and nothing needs painting.
    ClearBlits();
    RunFor(1000);
    EXPECT_THAT(TakeBlits(), IsEmpty());

    Click(160, 8);
    Click(30, 10);
    EXPECT_THAT(TakeReports(), SizeIs(2));
}

TEST_F(ControlTest, ClockNamesTheDayInTheLanguageOfTheSetup) {
    EFI_TIME time = {.Year = 2024, .Month = 2, .Day = 29, .Hour = 12};
    ASSERT_EQ(gRT->SetTime(&time), EFI_SUCCESS);
    auto& clock = Add<CClock>(Page(), Bounds(0, 0, 170, 36));
    const LanguageCode before = gCachedPlatformLanguage;
    CopyText(gCachedPlatformLanguage, "de-DE");
    RunFor(110);
    EXPECT_EQ(clock.GetWeekdayText(), u"Donnerstag");
    // The variable is global, so it is put back for later tests too. The date stays the same
    // throughout: the name must follow the language, not just a change of day.
    gCachedPlatformLanguage = before;
    RunFor(110);
    EXPECT_EQ(clock.GetWeekdayText(), u"Thursday");
}

TEST_F(ControlTest, RotatingImagePlaysItsFramesUntilStopped) {
    auto& image = Add<CRotatingImage>(Page(), Bounds(0, 0, 64, 64));
    std::vector<uint16_t> shown;
    image.SetTickFunction([&](uint64_t) { shown.push_back(image.GetShownPicture()); });
    image.SetMode(ROTATION_MODE_500_MS);
    image.SetRunning(true);
    // 3600 ms hold seven ticks of 500, one more than there are pictures, so the first comes round
    // again. The 1000 ms after the stop add none.
    RunFor(3600);
    image.SetRunning(false);
    RunFor(1000);
    EXPECT_THAT(shown, ElementsAre(1844, 1843, 1842, 1841, 1840, 1839, 1844));
}

TEST_F(ControlTest, ImageSwitchEndsAtHomeAlsoWhenRestarted) {
    auto& picture = Add<CImageSwitch>(Page(), Bounds(0, 0, 120, 28) + Properties{{PROP_IMAGE_ID, PICTURE_SWITCH_ON}});
    const CView& front = *picture.GetInnerView().GetLastChild();
    picture.SetImageId(PICTURE_SWITCH_OFF);
    picture.Animate();
    // Half of the slide: 60 of 120 after 200 ms. The second Animate breaks in here, and 410 ms are
    // enough for a whole new slide.
    RunFor(200);
    EXPECT_NEAR(front.X(), 60, 1);
    picture.Animate();
    RunFor(410);
    EXPECT_EQ(front.X(), 0);
}

} // namespace
} // namespace host
