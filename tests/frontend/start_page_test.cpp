/*
 * Walks through the start page and what its tiles lead to: the advanced mode, the boot order, the
 * BBS menu, the shell and the rest of the boot. EnterStartPage gets there by Esc and Ok from the
 * advanced mode, and gShownTree then tells which page is on the screen. Lasting effects are read
 * from the stored variables, above all the tile order in FPLayoutOrder and the options in
 * BootOrder. Tiles are chosen by clicking their names or by arrow keys counted from the first
 * tile.
 */
#include "frontend/start/start_page.h"

#include "core/strings/hii_strings.h"
#include "frontend/advanced/advanced_mode.h"
#include "frontend/nodes/screens.h"
#include "platform/protocol.h"
#include "platform/protocols/post_signals.h"
#include "resources/strings/start_page.h"
#include "tests/host/firmware.h"
#include "tests/host/images.h"
#include "tests/host/reports.h"
#include "tests/host/storage.h"
#include "tests/host/variables.h"
#include "tests/support/boot_order.h"
#include "tests/support/setup_fixture.h"

#include <gmock/gmock.h>

namespace host {
namespace {

using testing::ElementsAre;

constexpr EFI_GUID TILE_ORDER_GUID = "4DB88A62-6721-47A0-9082-280B00323594"_guid;
constexpr uint32_t BOOT_ORDER_BACK = 65538;
constexpr uint32_t BBS_MENU_BACK = 18;

class StartPageTest : public SetupTest {
protected:
    // Esc on a top page of the advanced mode asks first, then leads here.
    void EnterStartPage() {
        EnterSetup();
        PressKey(SCAN_ESC);
        ASSERT_TRUE(Shows("Quit without saving?"));
        Click("Ok");
        ASSERT_EQ(gShownTree, gStartPageTree);
    }

    // Relies on the five tile names coming first among the page's texts, in the order shown. With
    // fewer texts, resize would fill up with empty names and the comparison would fail.
    static std::vector<std::string> Tiles() {
        std::vector<std::string> names = Texts();
        names.resize(5);
        return names;
    }
};

TEST_F(StartPageTest, TilesKeepTheOrderThatTheyWereDraggedInto) {
    // Each RunOneBoot is a power-on of its own, so the second can know the new order only from
    // what the first one stored.
    RunOneBoot([&] {
        EnterStartPage();
        SaveScreenshot("start_page");
        EXPECT_THAT(Tiles(), ElementsAre("Setup", "Continue Boot", "EFI Shell", "Boot Order", "BBS Menu"));
        Drag(CenterOf(*FindText("EFI Shell")), CenterOf(*FindText("Setup")));
        Click("Setup");
        PressKey(SCAN_F10);
        Click("Ok");
    });
    // The tiles are numbered 5 to 9 in their standard order. The shell, 7, was dropped on the
    // first tile and so goes before 5.
    EXPECT_THAT(StoredWords(u"FPLayoutOrder"), ElementsAre(7, 5, 6, 8, 9));

    RunOneBoot([&] {
        EnterStartPage();
        EXPECT_THAT(Tiles(), ElementsAre("EFI Shell", "Setup", "Continue Boot", "Boot Order", "BBS Menu"));
    });
}

// On a sub-page Esc goes up a page; on the top page it offers to discard the changes. Cancel stays, Ok discards them
// and shows the start page, with setup still running, and its first tile goes back into the advanced mode.
TEST_F(StartPageTest, EscOnATopPageDiscardsTheChangesAndLeadsHere) {
    bool left = false;
    OnProtocolInstall(SETUP_LEFT_SIGNAL_GUID, [&] { left = true; });
    EnterSetup();
    Open({"Advanced", "CPU Configuration"});
    const uint64_t virtualization = ValueOf("Virtualization");
    // Picks whichever value is not set, so there is always a change to discard.
    Choose("Virtualization", virtualization == 0 ? "Enabled" : "Disabled");
    PressKey(SCAN_ESC);
    EXPECT_FALSE(Shows("Quit without saving?"));
    EXPECT_FALSE(Shows("Virtualization")) << "still on the sub-page";

    PressKey(SCAN_ESC);
    ASSERT_TRUE(Shows("Quit without saving?"));
    Click("Cancel");
    EXPECT_EQ(gShownTree, gAdvancedModeTree);
    PressKey(SCAN_ESC);
    Click("Ok");
    ASSERT_EQ(gShownTree, gStartPageTree);
    EXPECT_EQ(gCurrentPageTree, gStartPageTree);
    // The start page is still part of setup, so the signal for leaving must not have come yet.
    EXPECT_FALSE(left);
    EXPECT_EQ(ValueOf("Virtualization"), virtualization);
    EXPECT_THAT(DebugLog(), testing::HasSubstr("Setup: page Start\n"));

    Click("Setup");
    EXPECT_EQ(gShownTree, gAdvancedModeTree);
    EXPECT_EQ(gCurrentPageTree, gAdvancedModeTree);
}

// A name too long for one line of its tile takes two, and stays inside the tile.
TEST_F(StartPageTest, ALongTileNameWrapsInsideItsTile) {
    EnterSetup();
    // Replaces the en-US text before the start page is shown, so the long name appears without a
    // change of language.
    SetStringForLanguage(gEngineHiiHandle, STRING_BOOT_PAGE_ORDER, u"en-US", u"Ordre de démarrage");
    PressKey(SCAN_ESC);
    Click("Ok");
    const CView* text = FindText("Ordre de démarrage");
    ASSERT_NE(text, nullptr) << testing::PrintToString(Texts());
    // The tile is three levels above its text. If the nesting of the views changes, this would
    // compare with the wrong rectangle.
    const CView& tile = *text->GetParent()->GetParent()->GetParent();
    EXPECT_TRUE(tile.GetScreenRect().Contains(text->GetScreenRect()))
        << testing::PrintToString(text->GetScreenRect()) << " in " << testing::PrintToString(tile.GetScreenRect());
    SaveScreenshot("start_page_long_name");
}

TEST_F(StartPageTest, DamagedOrderGivesTheStandardOneWhichIsWrittenOnce) {
    // The words are stored low byte first. The first order has 9 twice and lacks 8, the second has
    // only two entries, and the third has the right length but holds 0xFFFF five times, which is
    // no tile.
    for (const Bytes& damaged : {Bytes{9, 0, 9, 0, 7, 0, 6, 0, 5, 0}, Bytes{9, 0, 8, 0}, Bytes(10, 0xFF)}) {
        StoreVariable(u"FPLayoutOrder", TILE_ORDER_GUID, damaged);
        BuildStartPage();
        // Forgets the writes made so far, so that only the two saves count.
        VariableWrites().clear();
        SaveStartPageOrder();
        SaveStartPageOrder();
        EXPECT_THAT(StoredWords(u"FPLayoutOrder"), ElementsAre(5, 6, 7, 8, 9));
        // One entry for two calls: the second save finds nothing left to write.
        EXPECT_THAT(VariableWrites(), ElementsAre("FPLayoutOrder"));
    }
}

TEST_F(StartPageTest, BootOrderPageWritesTheDraggedOrderAndKeepsDisabledOptions) {
    StoreBootOptions({u"System Disk", u"Installer", u"Network"});
    // Must follow StoreBootOptions, as it replaces option 2 with a disabled one of the same name.
    StoreLoadOption(u"Boot0002", u"Network", 0);
    EnterStartPage();
    Click("Boot Order");
    Drag(CenterOf(*FindText("Installer")), CenterOf(*FindText("System Disk")));
    SaveScreenshot("boot_order_page");

    // Cancel keeps the page open and the drag unwritten, so the stored order is still the old one.
    Click(NodeWithKey(BOOT_ORDER_BACK));
    Click("Cancel");
    EXPECT_EQ(gShownTree, gBootOrderPageTree);
    EXPECT_THAT(StoredWords(u"BootOrder"), ElementsAre(0, 1, 2));
    PressKey(SCAN_ESC);
    Click("Ok");
    EXPECT_EQ(gShownTree, gStartPageTree);
    // The two enabled options changed places, and the disabled option 2 was kept at the end
    // instead of being dropped.
    EXPECT_THAT(StoredWords(u"BootOrder"), ElementsAre(1, 0, 2));
}

TEST_F(StartPageTest, BbsMenuListsTheBootOrderAndBootsTheChosenEntry) {
    StoreBootOptions({u"System Disk", u"Recovery", u"Installer"}, {1});
    // As words this is 2, 1, 0: Installer, the hidden Recovery, System Disk. The menu must follow
    // this order and leave Recovery out.
    StoreVariable(u"BootOrder", EFI_GLOBAL_VARIABLE_GUID, {2, 0, 1, 0, 0, 0});
    EnterStartPage();
    // Four steps from the first tile reach the fifth, the BBS menu.
    for (int step = 0; step < 4; ++step) {
        PressKey(SCAN_RIGHT);
    }
    Type("\r");
    SaveScreenshot("bbs_menu_page");
    EXPECT_THAT(Texts(), ElementsAre("BBS Menu", "Installer", "System Disk"));

    // Cleared here so that BootCurrent can only come from the click below.
    VariableWrites().clear();
    Click("Installer");
    EXPECT_THAT(VariableWrites(), testing::Contains("BootCurrent"));
    EXPECT_EQ(gShownTree, gStartPageTree) << "the option did not start";
}

// The shell tile starts the shell from a drive and comes back to the start page in the mode that it had; the leave
// tile ends the front end, and the boot path goes on.
TEST_F(StartPageTest, TheShellTileComesBackInItsModeAndTheLeaveTileEndsTheFrontEnd) {
    InstallBoard();
    EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics = nullptr;
    int started = 0;
    FileSystem::AddUsbStick().WriteFile("shell.efi", MakeImage([&](EFI_LOADED_IMAGE_PROTOCOL&) {
                                            ++started;
                                            graphics = LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
                                            // Modes are numbered from 0, so this is the last one.
                                            // The program returns without setting the old mode
                                            // back, which leaves that to the front end.
                                            return graphics->SetMode(graphics, graphics->Mode->MaxMode - 1);
                                        }));
    EnterStartPage();
    PressKey(SCAN_RIGHT);
    PressKey(SCAN_RIGHT);
    Type("\r");
    // Has to stop the test on failure, because graphics stays null unless the program ran.
    ASSERT_EQ(started, 1);
    EXPECT_EQ(graphics->Mode->Info->HorizontalResolution, 1024u);
    EXPECT_EQ(gShownTree, gStartPageTree);

    bool left = false;
    // Registered only after the shell has come back, so that left records nothing but the leave
    // tile.
    OnProtocolInstall(SETUP_LEFT_SIGNAL_GUID, [&] { left = true; });
    // One step back from the shell, the third tile, to Continue Boot.
    PressKey(SCAN_LEFT);
    Type("\r");
    EXPECT_TRUE(left);
}

// The BBS page's back button asks first: Cancel stays, Ok goes back to the start page.
TEST_F(StartPageTest, LeavingTheBbsMenuAsksFirst) {
    StoreBootOptions({u"System Disk"});
    EnterStartPage();
    for (int step = 0; step < 4; ++step) {
        PressKey(SCAN_RIGHT);
    }
    Type("\r");
    ASSERT_EQ(gShownTree, gBbsMenuTree);
    Click(NodeWithKey(BBS_MENU_BACK));
    ASSERT_TRUE(Shows("Save configuration and exit?"));
    Click("Cancel");
    EXPECT_EQ(gShownTree, gBbsMenuTree);
    // Cancel closed the first question, so the button has to raise it again before Ok can answer
    // it.
    Click(NodeWithKey(BBS_MENU_BACK));
    Click("Ok");
    EXPECT_EQ(gShownTree, gStartPageTree);
}

} // namespace
} // namespace host
