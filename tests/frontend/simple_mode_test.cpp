/*
 * Works the simple mode with drags, clicks, keys and fixed sensor readings, and checks its rows,
 * pictures and labels against the working values and the stored variables. EnterSimpleMode stores
 * the boot options, enters setup and presses F7, which also leads back to the advanced mode. Both
 * modes show the same settings, so several tests change something in one and look for it in the
 * other. Changes wait for SaveAndReset, and the stored bytes are compared after it.
 */
#include "frontend/simple/simple_mode.h"

#include "frontend/simple/simple_layout.h"
#include "gui/widgets/line_graph.h"
#include "gui/widgets/rotating_image.h"
#include "tests/host/variables.h"
#include "tests/support/boot_order.h"
#include "tests/support/fixed_sensors.h"
#include "tests/support/setup_fixture.h"

#include <gmock/gmock.h>

namespace host {
namespace {

using testing::ElementsAre;

constexpr Color WARNING_COLOR = 0xFFFF1010;
constexpr uint32_t PREVIOUS_ARROW = 47208;
constexpr uint32_t NEXT_ARROW = 47209;

class SimpleModeTest : public SetupTest {
protected:
    void EnterSimpleMode() {
        // Stored before setup starts, so that its boot list is built from them. Option 1,
        // Recovery, is the hidden one, which leaves rows for options 0, 2 and 3.
        StoreBootOptions({u"System Disk", u"Recovery", u"Installer", u"Network"}, {1});
        EnterSetup();
        PressKey(SCAN_F7);
    }

    static std::vector<std::string> BootRows() {
        std::vector<std::string> names;
        for (const NodePtr& row : simple::Node(simple::BOOT_LIST).Children) {
            names.push_back(ToUtf8(row->ValueText.AsText()));
        }
        return names;
    }

    // Both texts must be on the screen, because the results of FindText are used without a null
    // check.
    void DragOnto(std::string_view row, std::string_view place) {
        Drag(CenterOf(*FindText(row)), CenterOf(*FindText(place)));
    }

    void SaveAndReset() {
        PressKey(SCAN_F10);
        Click("Ok");
        ASSERT_TRUE(GetMachine().RunToEnd());
    }

    // Also false when the text is not shown, so a test that expects false must check separately
    // that the text is there.
    static bool IsInWarningColor(std::string_view text) {
        const CView* view = FindText(text);
        return view != nullptr && CountPixels(view->GetScreenRect(), WARNING_COLOR) > 0;
    }

    static CRotatingImage& FanPicture(size_t fan) {
        return *simple::Node(simple::FAN_LIST).Children[fan]->Children.front()->WidgetAs<CRotatingImage>();
    }
};

TEST_F(SimpleModeTest, DraggedOrderIsSavedAroundTheHiddenOption) {
    EnterSimpleMode();
    // Every start moves the hidden option behind the others; the rows must not take its place.
    EXPECT_THAT(StoredWords(u"BootOrder"), ElementsAre(0, 2, 3, 1));
    EXPECT_THAT(BootRows(), ElementsAre("System Disk", "Installer", "Network"));
    DragOnto("Network", "System Disk");
    SaveScreenshot("simple_mode");
    SaveAndReset();
    // The rows now stand for 3, 0, 2, and the hidden option 1 keeps its place at the end.
    EXPECT_THAT(StoredWords(u"BootOrder"), ElementsAre(3, 0, 2, 1));
}

TEST_F(SimpleModeTest, RowsKeepTheirOptionsThroughARefreshAndLaterEditsWin) {
    EnterSimpleMode();
    DragOnto("Network", "System Disk");
    // The first click opens the language list and the second picks the same language again, which
    // must not undo the drag.
    Click("English");
    Click("English");
    DragOnto("Installer", "System Disk");
    // The first drag gave Network, System Disk, Installer; the second puts Installer in front of
    // System Disk.
    EXPECT_THAT(BootRows(), ElementsAre("Network", "Installer", "System Disk"));

    Click("Advanced Mode(F7)");
    Open({"Boot"});
    EXPECT_EQ(ShownValue("Boot Option #1"), "Network");
    Choose("Boot Option #1", "Installer");
    SaveAndReset();
    // Installer is option 2. It was chosen in the advanced mode after the drags, so it must come
    // first.
    EXPECT_EQ(StoredWords(u"BootOrder").front(), 2);
}

TEST_F(SimpleModeTest, ReadingsFollowTheSensorsWithoutInput) {
    InstallBoard();
    // Temperatures are given in tenths of a degree and rails in millivolts: 400 shows as 40°C, and
    // 13201 below as 13.201 V.
    FixSensor(SENSOR_CPU_TEMPERATURE, 400);
    FixSensor(SENSOR_CPU_FAN, 1500);
    EnterSimpleMode();
    EXPECT_TRUE(Shows("40°C"));
    EXPECT_FALSE(IsInWarningColor("40°C"));
    EXPECT_TRUE(Shows("1500 RPM"));
    EXPECT_TRUE(FanPicture(0).IsRunning());

    FixSensor(SENSOR_CPU_TEMPERATURE, 850);
    FixSensor(SENSOR_RAIL_12V, 13201);
    FixSensor(SENSOR_CPU_FAN, 0);
    FixSensor(SENSOR_CHASSIS1_FAN, 800);
    // No key or click is sent here, so passing time alone has to bring the new readings.
    RunFor(2500ms);
    EXPECT_TRUE(IsInWarningColor("85°C"));
    EXPECT_NE(FindText("N/A"), nullptr);
    EXPECT_EQ(FanPicture(0).GetShownPicture(), PICTURE_FAN_STOPPED);
    EXPECT_GE(FanPicture(1).GetShownPicture(), PICTURE_FAN_LONG_FRAMES) << "a slow fan has the longer sequence";
    const auto history = simple::Node(simple::TEMPERATURE_GRAPH).WidgetAs<CLineGraph>()->GetSamples();
    // The samples run from the oldest to the newest.
    EXPECT_EQ(history.front(), 40);
    EXPECT_EQ(history.back(), 85);

    // Leaving the simple mode stops its fan pictures, while the readings of the advanced mode go
    // on following the sensors.
    PressKey(SCAN_F7);
    EXPECT_FALSE(FanPicture(1).IsRunning());
    RunFor(3s);
    EXPECT_TRUE(IsInWarningColor("13.201 V"));
}

TEST_F(SimpleModeTest, ArrowsCycleThroughThePresetsAndTheChoiceIsSaved) {
    EnterSimpleMode();
    // Two steps forward from Normal, two back and one forward again, so the second preset is the
    // one saved.
    for (const auto& [arrow, name] : {std::pair{NEXT_ARROW, "VORN Optimal"},
                                      {NEXT_ARROW, "Power Saving"},
                                      {PREVIOUS_ARROW, "VORN Optimal"},
                                      {PREVIOUS_ARROW, "Normal"},
                                      {NEXT_ARROW, "VORN Optimal"}}) {
        Click(NodeWithKey(arrow));
        EXPECT_NE(FindText(name), nullptr) << name;
    }
    EXPECT_EQ(ValueOf("Automatic Overclocking"), 0) << "the choice waits for the save";
    SaveAndReset();
    // These offsets depend on the layout of the stored variables and must follow it if it changes.
    EXPECT_EQ(StoredVariable(u"Setup")->at(439), 2);
    EXPECT_EQ(StoredVariable(u"TuningSettings")->at(8), 1);
    EXPECT_EQ(StoredVariable(u"TuningSettings")->at(13), 0);
}

TEST_F(SimpleModeTest, ShowsWhatTheAdvancedModeChangedUntilTheDefaultsAreLoaded) {
    EnterSimpleMode();
    Click("Disabled");
    PressKey(SCAN_ESC);
    Click(simple::Node(simple::PROFILE_DROP_DOWN));
    SaveScreenshot("simple_mode_memory_profiles");
    Click("Profile#2");
    EXPECT_TRUE(Shows("DDR4-2933"));

    PressKey(SCAN_F7);
    Open({"Tuning"});
    EXPECT_EQ(ShownValue("Memory Profile"), "Profile #2");
    Choose("Power Saving Mode", "Enabled");
    PressKey(SCAN_F7);
    // One option changed on its own no longer matches a preset, so the page names none.
    EXPECT_TRUE(Shows("Customized"));
    EXPECT_TRUE(Shows("Profile#2"));

    // Gives the defaults a moved row to undo, besides the preset and the memory profile.
    DragOnto("Network", "System Disk");
    Click("Default(F5)");
    Click("Ok");
    EXPECT_TRUE(Shows("Normal"));
    EXPECT_FALSE(Shows("DDR4-2933"));
    EXPECT_THAT(BootRows(), ElementsAre("System Disk", "Installer", "Network"));
}

// The labels that the simple mode fills in itself follow the language too.
TEST_F(SimpleModeTest, AnotherLanguageShowsTheMemoryProfileInItsOwnWords) {
    EnterSimpleMode();
    ASSERT_TRUE(Shows("Disabled"));
    Click("English");
    Click("Français");
    EXPECT_TRUE(Shows("Désactivé"));
    EXPECT_FALSE(Shows("Disabled"));
}

TEST_F(SimpleModeTest, KeysReachEveryControlAndSwitchAllTogglesTheLongList) {
    EnterSimpleMode();
    std::vector<std::string> reached;
    // Nine controls are expected before the last button; the limit of 12 ends the walk if that
    // button never gets the focus.
    for (PressKey(SCAN_DOWN); FocusedText() != "Default(F5)" && reached.size() < 12; PressKey(SCAN_DOWN)) {
        reached.push_back(FocusedText());
    }
    EXPECT_THAT(reached, ElementsAre("English", "Disabled", "Aeolo Control", "Normal", "Switch all", "System Disk",
                                     "Installer", "Network", "Boot Menu(F8)"));

    // This reference is used across both switches, so the list's view must be resized and not
    // rebuilt.
    const CView& list = *simple::Node(simple::BOOT_LIST).View;
    const Rect normal = list.GetScreenRect();
    Click("Switch all");
    SaveScreenshot("simple_mode_switch_all");
    EXPECT_EQ(list.Height(), 473);
    EXPECT_FALSE(Shows("WYX System Tuning"));
    // The click left the focus on the button, so Enter presses it a second time.
    Type("\r");
    EXPECT_EQ(list.GetScreenRect(), normal);
    EXPECT_TRUE(Shows("WYX System Tuning"));

    PressKey(SCAN_F8);
    EXPECT_TRUE(Shows("Cancel"));
}

} // namespace
} // namespace host
