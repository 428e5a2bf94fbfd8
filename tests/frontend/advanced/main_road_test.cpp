/*
 * Drives setup from the keyboard and pointer to its stored results: edits, reviews, saves, refused
 * saves, deleted boot options and the clock. Tests that must see what outlives a reset use
 * RunOneBoot twice over the same storage. Others publish a forms driver whose callback records its
 * calls and may open boxes or draw. There the variable is stored and the driver made before
 * EnterSetup, and the callback runs inside the key press that triggers it.
 */
#include "frontend/advanced/form_styles.h"
#include "frontend/advanced/navigation.h"
#include "frontend/dialogs/change_log.h"
#include "frontend/variables.h"
#include "platform/protocol.h"
#include "platform/protocols/post_boxes.h"
#include "platform/protocols/post_screen_services.h"
#include "tests/frontend/advanced/road_forms.h"
#include "tests/frontend/advanced/road_forms_data.h"
#include "tests/host/clock.h"
#include "tests/host/hii.h"
#include "tests/host/images.h"
#include "tests/host/storage.h"
#include "tests/host/variables.h"
#include "tests/support/forms_driver.h"
#include "tests/support/setup_fixture.h"

#include <gmock/gmock.h>

#include <regex>

namespace host {
namespace {

using testing::ElementsAre;

// The driver's variable is stored under the GUID of its formset, so this one constant serves to
// write and to read it.
constexpr EFI_GUID ROAD_GUID = road_forms::RoadFormset::GUID;

class MainRoadTest : public SetupTest {
protected:
    // F10 opens the review and Ok accepts it; the machine must then come to its end. A refused
    // save keeps setup running and fails here. A failed ASSERT returns from this helper alone, so
    // the calling test would still go on.
    void SaveAndReset() {
        PressKey(SCAN_F10);
        Click("Ok");
        ASSERT_TRUE(GetMachine().RunToEnd());
    }
};

// The first boot makes the choice and saves it. The second starts afresh, so the value and the log
// line that it shows can come from storage alone.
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
        // The question's value is the number behind the option: 1 is what "Manual" stores.
        EXPECT_EQ(ValueOf("Overclock Tuner"), 1);
        Click("Last Modified");
        EXPECT_TRUE(Shows("Overclock Tuner [Auto]->[Manual]"));
        const std::vector<std::string> texts = Texts();
        // regex_match wants the whole text to be the stamp, such as "[2023/01/31 12:00:00]"; a
        // longer text that merely holds one does not count.
        const std::regex stamp(R"(\[\d{4}/\d\d/\d\d \d\d:\d\d:\d\d\])");
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                                [&](const std::string& text) { return std::regex_match(text, stamp); }));
    });
}

TEST_F(MainRoadTest, ARefusedSaveIsReportedAndSetupStaysWithoutALog) {
    EnterSetup();
    // The edit itself is accepted. It is the save that refuses this value, which is why the error
    // appears after Ok.
    ASSERT_EQ(Change("I/O Address (hex)", 0x2E9), EFI_SUCCESS);
    PressKey(SCAN_F10);
    Click("Ok");
    EXPECT_TRUE(Shows("Submit error"));
    EXPECT_FALSE(GetMachine().RunToEnd()) << "setup must not reset";
    // No value means that the variable does not exist: a refused save must create neither the log
    // nor the other variable.
    EXPECT_EQ(StoredVariable(CHANGE_LOG_VARIABLE_NAME, FRONT_END_VARIABLE_GUID), std::nullopt);
    EXPECT_EQ(StoredVariable(u"MyFav", FRONT_END_VARIABLE_GUID), std::nullopt);
}

// Each command of the Exit page asks first. "Save Changes & Reset" reviews the changes, "Save Changes" saves and stays,
// "Save Changes & Exit" saves and leaves, and when the engine refuses that save, setup stays.
TEST_F(MainRoadTest, TheExitPageSavesAndStaysOrSavesAndLeaves) {
    RunOneBoot([&] {
        EnterSetup();
        Open({"Tuning"});
        Choose("Spread Spectrum", "Disabled");
        Open({"Exit"});
        GoToRow("Save Changes & Reset");
        Type("\r");
        EXPECT_TRUE(Shows("Spread Spectrum [Auto]->[Disabled]"));
        // Cancel closes the review but keeps the edit pending, so "Save Changes" below still has
        // something to store.
        Click("Cancel");

        GoToRow("Save Changes");
        Type("\r");
        ASSERT_TRUE(Shows("Save configuration?"));
        Click("Ok");
        EXPECT_FALSE(Shows("Save configuration?"));
        EXPECT_TRUE(Shows("Discard Changes & Reset")) << "setup stays on its page";

        Open({"Tuning"});
        Choose("Overclock Tuner", "Manual");
        Open({"Exit"});
        GoToRow("Save Changes & Exit");
        Type("\r");
        ASSERT_TRUE(Shows("Save configuration and exit?"));
        Click("Ok");
        // Leaving ends this boot, so the machine must run to its end here, unlike after the
        // refused save in the second boot.
        ASSERT_TRUE(GetMachine().RunToEnd());
    });
    RunOneBoot([&] {
        EnterSetup();
        Open({"Tuning"});
        // Both edits must have reached storage by the end of the first boot: one was made before
        // the save that stays, the other before the save that leaves.
        EXPECT_EQ(ShownValue("Spread Spectrum"), "Disabled");
        EXPECT_EQ(ShownValue("Overclock Tuner"), "Manual");

        ASSERT_EQ(Change("I/O Address (hex)", 0x2E9), EFI_SUCCESS);
        Open({"Exit"});
        GoToRow("Save Changes & Exit");
        Type("\r");
        Click("Ok");
        EXPECT_TRUE(Shows("Submit error"));
        EXPECT_FALSE(GetMachine().RunToEnd()) << "a refused save does not leave setup";
    });
}

// The variable starts as all zeros, so the switch is off, the detail row is shown and the extra
// row can be used. Turning the switch on removes the first row and disables the second, without
// leaving the page. F2 then loads the previous values, and both rows must return.
TEST_F(MainRoadTest, ASwitchHidesAndGraysRowsAtOnceAndF2PutsItBack) {
    InstallBoard();
    const Bytes stored(sizeof(road_forms::RoadVariable));
    StoreVariable(u"RoadValues", ROAD_GUID, stored);
    FormsDriver driver(road_forms::ROAD_PACKAGE_LIST);
    EnterSetup();
    Open({"Advanced", "Road Device"});
    EXPECT_TRUE(Shows("Detail Level"));
    EXPECT_EQ(RowOf("Extra Level").State, WIDGET_STATE_NORMAL);

    // Opening the page may call the driver too; clearing the list leaves just the calls that the
    // switch causes.
    driver.calls.clear();
    GoToRow("Simple Layout");
    Type("\r");
    EXPECT_FALSE(Shows("Detail Level"));
    EXPECT_EQ(RowOf("Extra Level").State, WIDGET_STATE_DISABLED);
    // Question 20 is the switch. The driver hears of the new value 1 twice, first while it can
    // still refuse and then once the value is taken.
    EXPECT_THAT(driver.calls, ElementsAre("CHANGING 20 = 1", "CHANGED 20 = 1"));

    PressKey(SCAN_F2);
    Click("Ok");
    EXPECT_TRUE(Shows("Detail Level"));
    EXPECT_EQ(RowOf("Extra Level").State, WIDGET_STATE_NORMAL);
    EXPECT_EQ(ValueOf("Simple Layout"), 0);
    // Neither the edit nor its undoing was saved, so the stored bytes must be the ones from the
    // start.
    EXPECT_EQ(StoredVariable(u"RoadValues", ROAD_GUID), stored);
}

// A driver may store other values while setup runs, or settle only after setup has read it.
TEST_F(MainRoadTest, ADriversPageShowsWhatItsDriverHoldsWhenItOpensUnlessItHoldsAnEdit) {
    InstallBoard();
    const auto driverStores = [](road_forms::RoadVariable values) {
        StoreVariable(u"RoadValues", ROAD_GUID, ToBytes(AsBytes(values)));
    };
    driverStores({.Simple = 0, .Detail = 2, .Extra = 0});
    FormsDriver driver(road_forms::ROAD_PACKAGE_LIST);
    EnterSetup();
    Open({"Advanced", "Road Device"});
    EXPECT_EQ(ShownValue("Detail Level"), "2");

    // Opening the page again is what makes setup read the driver's values anew; storing them alone
    // changes nothing that this test looks at.
    driverStores({.Simple = 1, .Detail = 4, .Extra = 5});
    Open({"Advanced", "Road Device"});
    EXPECT_EQ(ValueOf("Simple Layout"), 1);
    EXPECT_FALSE(Shows("Detail Level"));
    EXPECT_EQ(ShownValue("Extra Level"), "5");
    EXPECT_EQ(RowOf("Extra Level").State, WIDGET_STATE_DISABLED);

    // Enter turns the switch from 1 back to 0. From here on the page holds an edit that is not
    // saved.
    GoToRow("Simple Layout");
    Type("\r");
    driverStores({.Simple = 1, .Detail = 6, .Extra = 7});
    Open({"Advanced", "Road Device"});
    // The edit shields the whole page and not just its own row: detail stays 4 and extra 5,
    // although the driver now stores 6 and 7.
    EXPECT_EQ(ValueOf("Simple Layout"), 0) << "an edit that is not saved stays";
    EXPECT_EQ(ShownValue("Detail Level"), "4");
    EXPECT_EQ(ShownValue("Extra Level"), "5");
}

// The driver's box waits for its answer inside the callback, so Type does not return until a key
// arrives. The keys are therefore set on timers before Enter is typed: at 200 ms the colour of the
// band is taken and F10 is pressed, and at 400 ms the answer follows.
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
            // Starts as a value that is neither expected answer, so a box that writes nothing is
            // noticed.
            uint8_t answer = 0xFF;
            services->ShowPostMessageBox(u"Road Device", u"Go on?", POST_MSGBOX_YES_NO, &answer);
            answers.push_back(answer);
        }
        return EFI_SUCCESS;
    };
    EnterSetup();
    Open({"Advanced", "Road Device"});
    GoToRow("Ask the driver");
    // Key 0 stands for Enter, which is sent as a character and not as a scan code; the second
    // round answers with Esc.
    for (const uint16_t key : {uint16_t{0}, uint16_t{SCAN_ESC}}) {
        After(200ms, [&] {
            bands.push_back(ColorAt(10, 229));
            host::PressKey(SCAN_F10);
        });
        After(400ms, [&, key] { key == 0 ? PressCharacter(u'\r') : host::PressKey(key); });
        Type("\r");
        // Runs past both timers, so that neither can fire in the next round.
        RunFor(500ms);
    }
    // Enter takes Yes, which is 0, and Esc counts as the other answer, 1.
    EXPECT_THAT(answers, ElementsAre(0, 1)) << "Yes, then Esc";
    EXPECT_THAT(bands, ElementsAre(0xFF2B2C2D, 0xFF2B2C2D));
    EXPECT_FALSE(Shows("Save & reset")) << "F10 waits while the driver asks";
}

// A driver may draw on the display during its callback, as a box of the text console that waits for a key. Whether
// it then takes the change or refuses it, nothing of that box stays on setup's screen.
TEST_F(MainRoadTest, WhatADriverDrawsDuringItsCallbackDoesNotStay) {
    InstallBoard();
    StoreVariable(u"RoadValues", ROAD_GUID, Bytes(sizeof(road_forms::RoadVariable)));
    FormsDriver driver(road_forms::ROAD_PACKAGE_LIST);
    constexpr Rect BOX = Rect::FromSize(300, 380, 400, 120);
    constexpr Color BOX_COLOR = 0xFF0000AA;
    EFI_STATUS answer = EFI_SUCCESS;
    driver.onCall = [&](FormsDriver::Call& call) {
        if (call.question == 21 && call.action == EFI_BROWSER_ACTION_CHANGING) {
            auto* graphics = LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
            // The fields left out are zero, so the fill is the same blue as BOX_COLOR, and
            // counting that colour finds exactly what the driver drew.
            EFI_GRAPHICS_OUTPUT_BLT_PIXEL fill{.Blue = 0xAA};
            graphics->Blt(graphics, &fill, EfiBltVideoFill, 0, 0, BOX.left, BOX.top, BOX.Width(), BOX.Height(), 0);
        }
        return answer;
    };
    EnterSetup();
    Open({"Advanced", "Road Device"});
    GoToRow("Ask the driver");
    // Success lets the change go on; an error given during CHANGING refuses it. The screen has to
    // be restored on both ways.
    for (const EFI_STATUS driverAnswer : {EFI_SUCCESS, EFI_INVALID_PARAMETER}) {
        answer = driverAnswer;
        driver.calls.clear();
        Type("\r");
        // Without this check a callback that never ran, and so drew nothing, would pass the pixel
        // count below.
        ASSERT_THAT(driver.calls, testing::Contains("CHANGING 21 = 0"));
        EXPECT_EQ(CountPixels(BOX, BOX_COLOR), 0) << driverAnswer;
    }
}

// A driver's menu during setup lists only the items meant to be seen and answers with the caller's index of the chosen
// one; a list closed without a choice, or with nothing to show, answers so.
TEST_F(MainRoadTest, ADriversMenuListsItsShownItemsAndAnswersWithTheCallersIndex) {
    InstallBoard();
    StoreVariable(u"RoadValues", ROAD_GUID, Bytes(sizeof(road_forms::RoadVariable)));
    FormsDriver driver(road_forms::ROAD_PACKAGE_LIST);
    constexpr EFI_GUID MENU_GUID = "0C8E4A52-71D3-4F6B-9A20-5B3E8D61C4F7"_guid;
    // The menu refers to its texts by these numbers: 2 is the title, 3 the help line, and the rest
    // belong to items.
    const EFI_HII_HANDLE strings = PublishPackageList(MakePackageList(MENU_GUID, {},
                                                                      {{2, u"Pick a disk"},
                                                                       {3, u"Arrows move"},
                                                                       {4, u"First disk"},
                                                                       {5, u"Secret disk"},
                                                                       {6, u"Abort key"},
                                                                       {7, u"Second disk"}}));
    const auto item = [](EFI_STRING_ID text, uint8_t kind = POST_MENU_NORMAL) {
        return POST_MENU_ITEM{.TextId = text, .Kind = kind};
    };
    // The callback reads this list when it runs, so each round fills it before Enter is typed.
    std::vector<POST_MENU_ITEM> items;
    std::vector<std::pair<EFI_STATUS, uint16_t>> answers;
    driver.onCall = [&](FormsDriver::Call& call) {
        if (call.question == 21 && call.action == EFI_BROWSER_ACTION_CHANGED) {
            auto* services = LocateProtocol<POST_SCREEN_SERVICES_PROTOCOL>();
            // No item has this index, so a menu that leaves the selection unwritten cannot look
            // like a choice.
            uint16_t selection = 0xFFFF;
            const EFI_STATUS status =
                services->ShowPostMenu(strings, 2, 3, items.data(), static_cast<uint16_t>(items.size()), &selection);
            answers.emplace_back(status, selection);
        }
        return EFI_SUCCESS;
    };
    EnterSetup();
    Open({"Advanced", "Road Device"});
    GoToRow("Ask the driver");

    // The caller's indices run from 0 to 4, but just 0 and 4 are listed. One step down therefore
    // lands on "Second disk", and the answer must be 4, its place in this list, not 1, its place
    // on the screen.
    items = {item(4), item(5, POST_MENU_HIDDEN), item(POST_MENU_TEXT_NOT_SHOWN), item(6, POST_MENU_ABORT_KEY), item(7)};
    Type("\r");
    ASSERT_TRUE(Shows("Pick a disk"));
    EXPECT_TRUE(Shows("Arrows move"));
    EXPECT_TRUE(Shows("First disk") && Shows("Second disk"));
    EXPECT_FALSE(Shows("Secret disk") || Shows("Abort key"));
    PressKey(SCAN_DOWN);
    Type("\r");
    ASSERT_THAT(answers, ElementsAre(std::pair(EFI_SUCCESS, uint16_t{4})));
    EXPECT_FALSE(Shows("Pick a disk"));

    Type("\r");
    ASSERT_TRUE(Shows("Pick a disk"));
    Click("Cancel");
    EXPECT_EQ(answers.back().first, EFI_UNSUPPORTED);

    items = {item(5, POST_MENU_HIDDEN), item(POST_MENU_TEXT_NOT_SHOWN)};
    Type("\r");
    // With nothing to list, the driver has its answer while the message is still on the screen.
    EXPECT_EQ(answers.back().first, EFI_UNSUPPORTED);
    EXPECT_TRUE(Shows("No Valid File Available in the Selected File System"));

    auto* services = LocateProtocol<POST_SCREEN_SERVICES_PROTOCOL>();
    uint16_t selection = 0;
    // These calls come straight from the test, outside a callback: a missing list and a missing
    // place for the answer are both refused.
    EXPECT_EQ(services->ShowPostMenu(strings, 2, 3, nullptr, 1, &selection), EFI_INVALID_PARAMETER);
    EXPECT_EQ(services->ShowPostMenu(strings, 2, 3, items.data(), 1, nullptr), EFI_INVALID_PARAMETER);
}

// A boot-override row starts its device at once, but not over a change that needs a reset: that is saved first.
TEST_F(MainRoadTest, ABootOverrideAsksToSaveAChangeThatNeedsAReset) {
    InstallBoard();
    StoreLoadOption(u"Boot0000", u"Road Loader");
    StoreVariable(u"BootOrder", EFI_GLOBAL_VARIABLE_GUID, {0, 0});
    EnterSetup();
    Open({"Tuning"});
    Choose("Overclock Tuner", "Manual");
    Open({"Boot"});
    GoToRow("Road Loader");
    Type("\r");
    EXPECT_TRUE(Shows("Save configuration and reset?"));
    Click("Cancel");
    // Cancel must drop the start as well as the save, and leave the user on the boot page.
    EXPECT_FALSE(GetMachine().Returned()) << "nothing was started";
    EXPECT_TRUE(Shows("Boot Override"));
}

// The shell row tries each place of the shell in turn; when none holds one it says so, and setup stays either way.
TEST_F(MainRoadTest, TheShellRowStartsAShellFromADriveOrSaysThatThereIsNone) {
    InstallBoard();
    EnterSetup();
    Open({"Exit"});
    GoToRow("Launch EFI Shell");
    Type("\r");
    EXPECT_TRUE(Shows("The EFI shell could not be started."));
    Click("Ok");

    int started = 0;
    // The stick arrives while setup is already on the page, so the row has to look for a shell
    // when it is pressed. The image returns at once, which hands control back to setup.
    FileSystem::AddUsbStick().WriteFile("EFI\\TOOLS\\shell.efi", MakeImage([&](EFI_LOADED_IMAGE_PROTOCOL&) {
                                            ++started;
                                            return EFI_SUCCESS;
                                        }));
    GoToRow("Launch EFI Shell");
    Type("\r");
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(Shows("The EFI shell could not be started."));
    EXPECT_TRUE(Shows("Launch EFI Shell")) << "back on the page";
}

// The back row of a sub-page names the way there, and a click on that path or on its arrow goes one page up.
TEST_F(MainRoadTest, TheBackRowGoesUpOnePage) {
    EnterSetup();
    for (const bool onArrow : {false, true}) {
        Open({"Advanced", "CPU Configuration"});
        ASSERT_TRUE(Shows("Virtualization"));
        if (onArrow) {
            // The arrow has no text to click, so it is found by its style within the page now
            // shown.
            Click(*FindNodeById(*gCurrentFormPageNode, STYLE_BACK_ICON));
        } else {
            Click("Advanced\\CPU Configuration");
        }
        EXPECT_FALSE(Shows("Virtualization")) << (onArrow ? "the arrow" : "the path");
        // The sub-page's own row is gone while the link to it is back, which together mean one
        // page up and no further.
        EXPECT_TRUE(Shows("CPU Configuration")) << "the link on the parent page";
    }
}

// An option chosen for deletion leaves the list at once, and its variable goes with the save.
TEST_F(MainRoadTest, ADeletedBootOptionLeavesTheListAndGoesWithTheSave) {
    InstallBoard();
    StoreLoadOption(u"Boot0000", u"Road Loader");
    StoreLoadOption(u"Boot0001", u"Installer");
    StoreVariable(u"BootOrder", EFI_GLOBAL_VARIABLE_GUID, {0, 0, 1, 0});
    EnterSetup();
    Open({"Boot", "Delete Boot Option"});
    // The page and the question on it have the same name: Open went to the page, and this picks
    // the entry in the question's list.
    Choose("Delete Boot Option", "Installer");
    ASSERT_TRUE(Shows("Boot Option Deleted Successfully"));
    Click("Ok");
    // The list is opened again to see what it offers now; Esc below closes it without a choice
    // before F10 is pressed.
    GoToRow("Delete Boot Option");
    Type("\r");
    EXPECT_TRUE(Shows("Road Loader"));
    EXPECT_FALSE(Shows("Installer"));
    PressKey(SCAN_ESC);
    ASSERT_TRUE(StoredVariable(u"Boot0001", EFI_GLOBAL_VARIABLE_GUID)) << "kept until the save";
    SaveAndReset();
    EXPECT_EQ(StoredVariable(u"Boot0001", EFI_GLOBAL_VARIABLE_GUID), std::nullopt);
    EXPECT_TRUE(StoredVariable(u"Boot0000", EFI_GLOBAL_VARIABLE_GUID));
}

// A click on a row's prompt gives its value the keyboard focus.
TEST_F(MainRoadTest, AClickOnAPromptFocusesItsValue) {
    EnterSetup();
    Open({"Tuning"});
    // Puts the focus on another row first, so that the click has to move it.
    GoToRow("Overclock Tuner");
    Click("Spread Spectrum");
    EXPECT_EQ(FocusedText(), "Spread Spectrum");
}

// The clock starts on 31 January 2023. Changing the month to 2 would leave 31 February, so the day
// must drop to 28, the last one of that month in 2023.
TEST_F(MainRoadTest, TheDatePopupLowersTheDayThatTheNewMonthLacks) {
    SetRealTimeClock({.Year = 2023, .Month = 1, .Day = 31, .Hour = 12});
    EnterSetup();
    Click(Point{100, 60});
    ASSERT_TRUE(Shows("System Date & Time setting"));
    // The popup opens with the month focused: two backspaces empty it, 2 is the new month, and Tab
    // leaves the field.
    Type("\b\b2\t");
    Click("Save");
    EFI_TIME time{};
    // Asks the firmware's clock and not the popup, so the lowered day must really have been set by
    // Save.
    ASSERT_EQ(gRT->GetTime(&time, nullptr), EFI_SUCCESS);
    EXPECT_EQ(std::tuple(time.Year, time.Month, time.Day), std::tuple(2023, 2, 28));
}

} // namespace
} // namespace host
