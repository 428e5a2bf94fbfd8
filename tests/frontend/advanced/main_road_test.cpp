#include "frontend/dialogs/change_log.h"
#include "frontend/variables.h"
#include "platform/protocols/post_boxes.h"
#include "platform/protocols/post_screen_services.h"
#include "tests/frontend/advanced/road_forms.h"
#include "tests/frontend/advanced/road_forms_data.h"
#include "tests/host/clock.h"
#include "tests/host/variables.h"
#include "tests/support/forms_driver.h"
#include "tests/support/setup_fixture.h"

#include <gmock/gmock.h>

#include <regex>

namespace host {
namespace {

using testing::ElementsAre;

constexpr EFI_GUID ROAD_GUID = road_forms::RoadFormset::GUID;

class MainRoadTest : public SetupTest {
protected:
    void SaveAndReset() {
        PressKey(SCAN_F10);
        Click("Ok");
        ASSERT_TRUE(GetMachine().RunToEnd());
    }
};

TEST_F(MainRoadTest, AChoiceByPointerIsReviewedSavedAndLogged) {
    RunOneBoot([&] {
        EnterSetup();
        Open({"Tuning"});
        Choose("Overclock Tuner", "Manual");
        PressKey(SCAN_F10);
        EXPECT_TRUE(Shows("Overclock Tuner [Auto]->[Manual]"));
        Click("Ok");
    });
    RunOneBoot([&] {
        EnterSetup();
        EXPECT_EQ(ValueOf("Overclock Tuner"), 1);
        Click("Last Modified");
        EXPECT_TRUE(Shows("Overclock Tuner [Auto]->[Manual]"));
        const std::vector<std::string> texts = Texts();
        const std::regex stamp(R"(\[\d{4}/\d\d/\d\d \d\d:\d\d:\d\d\])");
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                                [&](const std::string& text) { return std::regex_match(text, stamp); }));
    });
}

TEST_F(MainRoadTest, ARefusedSaveIsReportedAndSetupStaysWithoutALog) {
    EnterSetup();
    ASSERT_EQ(Change("I/O Address (hex)", 0x2E9), EFI_SUCCESS);
    PressKey(SCAN_F10);
    Click("Ok");
    EXPECT_TRUE(Shows("Submit error"));
    EXPECT_FALSE(GetMachine().RunToEnd()) << "setup must not reset";
    EXPECT_EQ(StoredVariable(CHANGE_LOG_VARIABLE_NAME, FRONT_END_VARIABLE_GUID), std::nullopt);
    EXPECT_EQ(StoredVariable(u"MyFav", FRONT_END_VARIABLE_GUID), std::nullopt);
}

TEST_F(MainRoadTest, ASwitchHidesAndGraysRowsAtOnceAndF2PutsItBack) {
    InstallBoard();
    const Bytes stored(sizeof(road_forms::RoadVariable));
    StoreVariable(u"RoadValues", ROAD_GUID, stored);
    FormsDriver driver(road_forms::ROAD_PACKAGE_LIST);
    EnterSetup();
    Open({"Advanced", "Road Device"});
    EXPECT_TRUE(Shows("Detail Level"));
    EXPECT_EQ(RowOf("Extra Level").State, WIDGET_STATE_NORMAL);

    driver.calls.clear();
    GoToRow("Simple Layout");
    Type("\r");
    EXPECT_FALSE(Shows("Detail Level"));
    EXPECT_EQ(RowOf("Extra Level").State, WIDGET_STATE_DISABLED);
    EXPECT_THAT(driver.calls, ElementsAre("CHANGING 20 = 1", "CHANGED 20 = 1"));

    PressKey(SCAN_F2);
    Click("Ok");
    EXPECT_TRUE(Shows("Detail Level"));
    EXPECT_EQ(RowOf("Extra Level").State, WIDGET_STATE_NORMAL);
    EXPECT_EQ(ValueOf("Simple Layout"), 0);
    EXPECT_EQ(StoredVariable(u"RoadValues", ROAD_GUID), stored);
}

TEST_F(MainRoadTest, ADriversQuestionIsAnsweredOnTheBandAndHoldsOffTheHotKeys) {
    InstallBoard();
    StoreVariable(u"RoadValues", ROAD_GUID, Bytes(sizeof(road_forms::RoadVariable)));
    FormsDriver driver(road_forms::ROAD_PACKAGE_LIST);
    std::vector<uint8_t> answers;
    std::vector<Color> bands;
    driver.onCall = [&](FormsDriver::Call& call) {
        if (call.question == 21 && call.action == EFI_BROWSER_ACTION_CHANGED) {
            POST_SCREEN_SERVICES_PROTOCOL* services = nullptr;
            EXPECT_EQ(
                gBS->LocateProtocol(&POST_SCREEN_SERVICES_PROTOCOL::GUID, nullptr, reinterpret_cast<void**>(&services)),
                EFI_SUCCESS);
            uint8_t answer = 0xFF;
            services->ShowPostMessageBox(u"Road Device", u"Go on?", POST_MSGBOX_YES_NO, &answer);
            answers.push_back(answer);
        }
        return EFI_SUCCESS;
    };
    EnterSetup();
    Open({"Advanced", "Road Device"});
    GoToRow("Ask the driver");
    for (const uint16_t key : {uint16_t{0}, uint16_t{SCAN_ESC}}) {
        After(200ms, [&] {
            bands.push_back(ColorAt(10, 229));
            host::PressKey(SCAN_F10);
        });
        After(400ms, [&, key] { key == 0 ? PressCharacter(u'\r') : host::PressKey(key); });
        Type("\r");
        RunFor(500ms);
    }
    EXPECT_THAT(answers, ElementsAre(0, 1)) << "Yes, then Esc";
    EXPECT_THAT(bands, ElementsAre(0xFF2B2C2D, 0xFF2B2C2D));
    EXPECT_FALSE(Shows("Save & reset")) << "F10 waits while the driver asks";
}

TEST_F(MainRoadTest, TheDatePopupLowersTheDayThatTheNewMonthLacks) {
    SetRealTimeClock({.Year = 2023, .Month = 1, .Day = 31, .Hour = 12});
    EnterSetup();
    Click(Point{100, 60});
    ASSERT_TRUE(Shows("System Date & Time setting"));
    Type("\b\b2\t");
    Click("Save");
    EFI_TIME time{};
    ASSERT_EQ(gRT->GetTime(&time, nullptr), EFI_SUCCESS);
    EXPECT_EQ(std::tuple(time.Year, time.Month, time.Day), std::tuple(2023, 2, 28));
}

} // namespace
} // namespace host
