#include "core/dialogs/boot_popup.h"

#include "core/boot/boot_menu.h"
#include "core/boot/boot_options.h"
#include "core/hooks/hooks.h"
#include "core/post/boot_flows.h"
#include "core/post/post_state.h"
#include "core/strings/hii_strings.h"
#include "platform/protocols/board_boot.h"
#include "resources/strings/text_mode.h"
#include "tests/host/hii.h"
#include "tests/support/post_fixture.h"

namespace host {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// What the menu was offered, and how it answers.
struct FakeMenu {
    EFI_STATUS status = EFI_SUCCESS;
    uint16_t answer = 0;
    EFI_STRING_ID title = 0;
    std::vector<std::string> texts; // "-" for an item that is not shown
};
FakeMenu gMenu;

EFI_STATUS EFIAPI AnswerMenu(EFI_HII_HANDLE package, EFI_STRING_ID title, EFI_STRING_ID, POST_MENU_ITEM* items,
                             uint16_t count, uint16_t* selection) {
    gMenu.title = title;
    gMenu.texts.clear();
    for (uint16_t index = 0; index < count; ++index)
        gMenu.texts.push_back(items[index].TextId == POST_MENU_TEXT_NOT_SHOWN ? "-"
                                                                              : HiiText(package, items[index].TextId));
    *selection = gMenu.answer;
    return gMenu.status;
}

class BootPopup : public PostTest {
protected:
    BootPopup() {
        gMenu = {};
        for (const uint16_t number : {1, 2, 3})
            AddOption(number);
        StoreBootOrder({2, 3, 1});
    }

    void Build() {
        ShowPostScreen();
        ASSERT_EQ(EnumerateLoadOptions(), EFI_SUCCESS);
        ASSERT_EQ(BuildBootPopupList(), EFI_SUCCESS);
    }

    static std::vector<std::string> PopupNames() {
        std::vector<std::string> names;
        for (const BOOT_POPUP_ENTRY& entry : gBootPopupList)
            names.push_back(entry.Name ? ToUtf8(entry.Name) : "-");
        return names;
    }
};

TEST_F(BootPopup, TheListHasEveryMenuEntryAndItsCountIsStored) {
    Build();
    EXPECT_EQ(PopupNames().size(), CountBootMenuEntries());
    for (size_t entry = 0; entry < gBootPopupList.size(); ++entry) {
        EXPECT_EQ(gBootPopupList[entry].MenuIndex, entry);
        EXPECT_EQ(gBootPopupList[entry].Name, GetBootMenuEntryName(entry));
    }
    uint16_t count = 0;
    size_t size = sizeof(count);
    ASSERT_EQ(
        gRT->GetVariable(const_cast<char16_t*>(u"BootNowCount"), &BOOT_NOW_COUNT_VARIABLE_GUID, nullptr, &size, &count),
        EFI_SUCCESS);
    EXPECT_EQ(count, 3U);
}

TEST_F(BootPopup, TheMenuAnswerBecomesTheChoiceOrASetupRequest) {
    Build();
    struct Case {
        EFI_STATUS status;
        uint16_t answer;
        uint16_t choice;
        bool enterSetup;
    };
    for (const Case& test : {Case{EFI_SUCCESS, 1, 1, false}, Case{EFI_SUCCESS, 3, BOOT_POPUP_USE_DEFAULTS, true},
                             Case{EFI_ABORTED, 1, BOOT_POPUP_USE_DEFAULTS, false},
                             Case{EFI_DEVICE_ERROR, 2, BOOT_POPUP_USE_DEFAULTS, false}}) {
        SCOPED_TRACE(test.answer);
        gEnterSetupRequested = false;
        gMenu.status = test.status;
        gMenu.answer = test.answer;
        RunBootPopupMenu(AnswerMenu);
        EXPECT_EQ(gBootPopupChoice, test.choice);
        EXPECT_EQ(gEnterSetupRequested, test.enterSetup);
    }
    EXPECT_EQ(gMenu.title, STRING_BOOT_POPUP_TITLE);
    ASSERT_EQ(gMenu.texts.size(), 4U);
    EXPECT_EQ(gMenu.texts.back(), "Enter Setup");
    for (size_t entry = 0; entry < 3; ++entry)
        EXPECT_EQ(gMenu.texts[entry], ToUtf8(GetBootMenuEntryName(entry)));
}

TEST_F(BootPopup, ADisabledOptionIsNotOffered) {
    AddOption(2, 0);
    Build();
    RunBootPopupMenu(AnswerMenu);
    EXPECT_EQ(std::count(gMenu.texts.begin(), gMenu.texts.end(), "-"), 1);
}

TEST_F(BootPopup, TheChoiceBootsFirstAndTheOthersFollowWhileWithoutOneTheBootOrderRules) {
    Build();
    std::string chosen = ToUtf8(GetBootMenuEntryName(2)).substr(std::string("Option ").size());
    chosen.resize(chosen.find(' '));
    RunOneBoot([&] {
        gBootPopupChoice = 2;
        BootPopupSelection();
        ASSERT_EQ(trail.size(), 3U);
        EXPECT_EQ(trail.front(), chosen);
    });
    // The board's handler notes that the popup was used.
    trail.clear();
    gBootPopupChoice = BOOT_POPUP_USE_DEFAULTS;
    RunHook(HOOK_BOOT_POPUP_SELECTION, BootPopupSelection);
    EXPECT_THAT(trail, ElementsAre("2", "3", "1"));
    EXPECT_EQ(StoredVariable(u"BbsPopupCalled", FAST_BOOT_VARIABLE_GUID), Bytes({0xAA, 0x55, 0xAA, 0x55}));

    trail.clear();
    gEnterSetupRequested = true;
    gBootPopupChoice = 0;
    BootPopupSelection();
    EXPECT_THAT(trail, IsEmpty());
}

// The two text-mode popups of HOOK_SHOW_BOOT_POPUP, which a board may list.
TEST_F(BootPopup, TheMenuPopupEndsTheBootMenuFlowAndOffersSetup) {
    Build();
    StoreBootFlow(BOOT_FLOW_BOOT_POPUP);
    gPostState = POST_STATE_BOOT_POPUP;
    Machine machine([] { ShowBootPopupMenu(); });
    ASSERT_TRUE(machine.RunUntil([] { return ScreenShows("Please select boot device:"); }))
        << machine.Returned() << gPostState;
    EXPECT_TRUE(ScreenShows("Enter Setup"));
    PressKey(SCAN_ESC);
    ASSERT_TRUE(machine.RunToEnd());
    EXPECT_EQ(gBootPopupChoice, BOOT_POPUP_USE_DEFAULTS);
    EXPECT_FALSE(gEnterSetupRequested);
    EXPECT_EQ(ReadBootFlow(), BOOT_FLOW_NORMAL);

    Machine again([] { ShowBootPopupMenu(); });
    ASSERT_TRUE(again.RunUntil([] { return ScreenShows("Enter Setup"); }));
    PressKey(SCAN_UP);
    ASSERT_TRUE(again.RunUntil([] { return QueuedKeyCount() == 0; }));
    PressCharacter(CHAR_CARRIAGE_RETURN);
    ASSERT_TRUE(again.RunToEnd());
    EXPECT_TRUE(gEnterSetupRequested);
    EXPECT_EQ(gBootPopupChoice, BOOT_POPUP_USE_DEFAULTS);
}

TEST_F(BootPopup, TheTextPopupShowsEightRowsScrollsWithItsArrowsAndTakesEnter) {
    for (uint16_t number = 4; number <= 12; ++number)
        AddOption(number);
    Build();
    ASSERT_EQ(gBootPopupList.size(), 12U);
    Machine machine([] { ShowTextBootPopup(); });
    ASSERT_TRUE(machine.RunUntil([] { return ScreenShows("BBS MENU"); }));
    const auto shownNames = [] {
        size_t shown = 0;
        for (const BOOT_POPUP_ENTRY& entry : gBootPopupList)
            shown += ScreenShows(ToUtf8(entry.Name) + " ") || ScreenShows(ToUtf8(entry.Name) + "\n") ? 1 : 0;
        return shown;
    };
    EXPECT_EQ(shownNames(), 8U);
    EXPECT_EQ(CellAt(50, 17).character, u'▼');
    EXPECT_NE(CellAt(50, 10).character, u'▲');
    for (int step = 0; step < 9; ++step) {
        PressKey(SCAN_DOWN);
        ASSERT_TRUE(machine.RunUntil([] { return QueuedKeyCount() == 0; }));
    }
    machine.RunFor(100ms);
    EXPECT_EQ(CellAt(50, 10).character, u'▲');
    EXPECT_EQ(CellOf(ToUtf8(gBootPopupList[9].Name)).attribute, 0x0F);
    PressCharacter(CHAR_CARRIAGE_RETURN);
    ASSERT_TRUE(machine.RunToEnd());
    EXPECT_EQ(gBootPopupChoice, 9U);
}

} // namespace
} // namespace host
