#include "netupdate/flash/flash_updater.h"

#include <gmock/gmock.h>

#include "board/flash/flash_part.h"
#include "core/strings/hii_strings.h"
#include "frontend/files/file_system.h"
#include "frontend/nodes/screens.h"
#include "frontend/texts.h"
#include "frontend/theme.h"
#include "gui/app/application.h"
#include "gui/widgets/list_box.h"
#include "netupdate/flash/updater_pages.h"
#include "platform/hob.h"
#include "platform/protocols/boot_flow.h"
#include "platform/protocols/flash.h"
#include "resources/strings/updater.h"
#include "tests/host/images.h"
#include "tests/host/reports.h"
#include "tests/host/storage.h"
#include "tests/host/variables.h"
#include "tests/support/firmware_images.h"
#include "tests/support/setup_fixture.h"

namespace host {
namespace {

using testing::HasSubstr;

constexpr size_t FIRMWARE_OFFSET = 2048;
constexpr Duration RESET_DELAY = 5s;

// An update whose flash driver is the board's own, as that of the sample image is.
Bytes Update(const std::string& model = "VORN K770-MAXI") {
    return UpdateImage(MakeImage([](EFI_LOADED_IMAGE_PROTOCOL&) { return board::InstallFlashProtocol(); }), model);
}

// A driver that checks like the board's, but whose part is locked against writing.
struct LockedFlash {
    static uint32_t EFIAPI Check(const void*, FLASH_PROGRESS_CALLBACK, size_t) { return FLASH_ACCEPTED; }
    static uint32_t EFIAPI Write(const void*, FLASH_PROGRESS_CALLBACK progress, size_t) {
        --remaining;
        progress();
        return 1;
    }
    static inline uint32_t modeWord = 0;
    static inline uint32_t remaining = 8;
    static inline FLASH_STATUS_BLOCK status{.VersionHigh = "39",
                                            .VersionLow = "01",
                                            .BuildDate = "06/14/2018",
                                            .ModeWord = &modeWord,
                                            .RemainingCount = &remaining,
                                            .ModelName = "VORN K770-MAXI",
                                            .ErrorText = "The part is locked."};
    static inline FLASH_PROTOCOL protocol{.StatusBlock = &status, .Flash = Write, .CheckImage = Check};
};

class UpdaterTest : public SetupTest {
protected:
    UpdaterTest() { InstallSectionDecoders(); }

    // As after a reset that the Internet update asked for, the updater comes up with the method dialog over it.
    void OpenUpdater() {
        StoreVariable(UPDATE_REQUEST_VARIABLE_NAME, UPDATE_REQUEST_VARIABLE_GUID, {1}, VARIABLE_STORED_BOOT);
        EnterSetup();
        ASSERT_TRUE(Shows("Please select the BIOS update method."));
    }

    // The first press on the storage button chooses it, the second goes to the drives, and the first drive opens.
    void OpenFirstDrive() {
        Type("\r\r\r");
        ASSERT_TRUE(IsShown(gFlashUpdaterTree));
    }

    // Goes to the row and answers yes until the updater has read the file.
    void ReadFileAt(std::initializer_list<uint16_t> moves) {
        for (const uint16_t move : moves)
            PressKey(move);
        Type("\r");
        if (Shows("Important Notice!!!"))
            Type("\r");
        ASSERT_TRUE(Shows("Do you want to read this file?"));
        Type("\r");
    }

    static UI_NODE& UpdaterNode(NodeName name) {
        UI_NODE* node = FindNodeById(*gFlashUpdaterTree, name.Key);
        if (node == nullptr)
            Fatal("the updater has no such node");
        return *node;
    }
};

TEST_F(UpdaterTest, AnImageIsAskedAboutAndWrittenAsTheBarRisesAndTheMachineResetsByItself) {
    const Bytes image = Update();
    FileSystem::AddUsbStick().WriteFile("UPDATE.CAP", image);
    OpenUpdater();
    OpenFirstDrive();
    ReadFileAt({});
    EXPECT_TRUE(Shows("Do you really want to update BIOS?"));
    EXPECT_TRUE(Shows("BIOS information:\n  Model: VORN K770-MAXI\n  Ver. 3901\n  Date: 06/14/2018"));
    EXPECT_EQ(ToUtf8(HiiText(gEngineHiiHandle, STRING_UPDATER_FILE_VERSION_LINE)), "Version: 3901");

    PressCharacter(u'\r');
    std::vector<uint16_t> shares;
    bool escapePressed = false;
    Duration writtenAt{};
    GetMachine().RunUntil([&] {
        const uint16_t share = UpdaterNode(updater_node::PROGRESS_BAR).Item.Number;
        if (shares.empty() || shares.back() != share)
            shares.push_back(share);
        // A key during the write is not read: it must not take the user away from it.
        if (shares.size() == 2 && !std::exchange(escapePressed, true))
            host::PressKey(SCAN_ESC);
        if (writtenAt == Duration{} && DebugLog().find("Updater: written") != std::string::npos)
            writtenAt = Now();
        return GetMachine().Reset().has_value();
    });
    EXPECT_EQ(GetMachine().Reset(), EfiResetCold);
    EXPECT_GT(Now() - writtenAt, RESET_DELAY - 100ms);
    EXPECT_LT(Now() - writtenAt, RESET_DELAY + 1s);
    EXPECT_TRUE(std::ranges::is_sorted(shares)) << testing::PrintToString(shares);
    EXPECT_GT(shares.size(), 4U);
    EXPECT_EQ(shares.back(), 100);
    EXPECT_EQ(ToBytes(board::FlashPartContents()), Bytes(image.begin() + FIRMWARE_OFFSET, image.end()));
    EXPECT_THAT(ToUtf8(HiiText(gEngineHiiHandle, STRING_UPDATER_PATH_LINE)),
                HasSubstr("fs0:\\VORN K770-MAXI-VORN-3901.CAP"));
}

TEST_F(UpdaterTest, FilesThatAreNotFirmwareForThisBoardAreRefusedWithTheirReason) {
    FileSystem& stick = FileSystem::AddUsbStick();
    const struct {
        std::string file;
        Bytes contents;
        std::string message;
    } cases[] = {
        {"A.CAP", Bytes(70000, 0x3C), "Selected file is not a UEFI BIOS!"},
        {"B.CAP", Update("KESTREL B350"), "Selected file is not a proper BIOS!"},
        {"C.CAP", {}, "Reading failed!"},
    };
    for (const auto& [file, contents, message] : cases)
        stick.WriteFile(file, contents);
    OpenUpdater();
    OpenFirstDrive();
    for (size_t row = 0; row < std::size(cases); ++row) {
        ReadFileAt(row == 0 ? std::initializer_list<uint16_t>{} : std::initializer_list<uint16_t>{SCAN_DOWN});
        EXPECT_TRUE(Shows(cases[row].message)) << cases[row].file;
        Type("\r");
        EXPECT_TRUE(IsShown(gFlashUpdaterTree));
    }
    EXPECT_TRUE(board::FlashPartContents().empty());
    EXPECT_THAT(DebugLog(), testing::Not(HasSubstr("Updater: writing")));
}

TEST_F(UpdaterTest, AWriteThatTheDriverRefusesShowsItsReasonAndThePageComesBack) {
    FileSystem::AddUsbStick().WriteFile("LOCKED.CAP",
                                        UpdateImage(MakeImage([](EFI_LOADED_IMAGE_PROTOCOL&) -> EFI_STATUS {
                                            return InstallProtocolOnNewHandle(&LockedFlash::protocol);
                                        })));
    OpenUpdater();
    OpenFirstDrive();
    ReadFileAt({});
    Type("\r");
    EXPECT_TRUE(Shows("BIOS update failed!"));
    EXPECT_TRUE(Shows("The part is locked."));
    Type("\r");
    EXPECT_TRUE(IsShown(gFlashUpdaterTree));
    EXPECT_FALSE(UpdaterNode(updater_node::PROGRESS_BAR).View->Visible());
    EXPECT_TRUE(UpdaterNode(updater_node::HELP_PANE).View);
    EXPECT_FALSE(Shows("Processing..."));
    RunFor(RESET_DELAY + 1s);
    EXPECT_FALSE(GetMachine().Reset());
    EXPECT_TRUE(board::FlashPartContents().empty());
}

TEST_F(UpdaterTest, ARowBeyond255OpensItsOwnFile) {
    FileSystem& stick = FileSystem::AddUsbStick();
    for (int number = 0; number < 300; ++number)
        stick.WriteFile("F" + std::to_string(1000 + number) + ".CAP", {0x3C});
    OpenUpdater();
    OpenFirstDrive();
    ReadFileAt({SCAN_END});
    EXPECT_THAT(DebugLog(), HasSubstr("Updater: fs0:\\F1299.CAP holds 1 bytes"));
}

TEST_F(UpdaterTest, WithoutDrivesThePageHasNoListsAndLeavingItAsksAndReturnsToSetup) {
    OpenUpdater();
    Type("\r\r");
    ASSERT_TRUE(IsShown(gFlashUpdaterTree));
    EXPECT_EQ(FindNodeById(*gFlashUpdaterTree, updater_node::DRIVE_LIST.Key), nullptr);
    EXPECT_EQ(FindNodeById(*gFlashUpdaterTree, updater_node::FILE_LIST.Key), nullptr);
    EXPECT_EQ(StoredVariable(UPDATE_REQUEST_VARIABLE_NAME, UPDATE_REQUEST_VARIABLE_GUID), Bytes{0});

    PressKey(SCAN_ESC);
    ASSERT_TRUE(Shows("Do you want to leave WYX Update?"));
    PressKey(SCAN_RIGHT);
    Type("\r");
    EXPECT_TRUE(IsShown(gFlashUpdaterTree)) << "No keeps the updater";
    PressKey(SCAN_ESC);
    Type("\r");
    EXPECT_FALSE(IsShown(gFlashUpdaterTree));
    EXPECT_NE(gCurrentPageTree, gFlashUpdaterTree);
    EXPECT_FALSE(GetMachine().Reset());
}

// Each button here closes or turns grey as it is pressed, and leaves the pointer over text or the empty page.
TEST_F(UpdaterTest, ThePointerTakesBackItsArrowWhenTheButtonUnderItClosesOrTurnsGrey) {
    OpenUpdater();
    const auto press = [&](std::string_view button) {
        MovePointer(CenterOf(*FindText(button)));
        ASSERT_TRUE(PointerShowsHand()) << button;
        Click(button);
    };
    press("via Storage Devices(s)");
    press("Next");
    ASSERT_TRUE(IsShown(gFlashUpdaterTree));
    EXPECT_FALSE(PointerShowsHand()) << "after Next";
    PressKey(SCAN_ESC);
    press("No");
    EXPECT_FALSE(PointerShowsHand()) << "after No in the box that Esc brought";
    press("Exit");
    press("No");
    EXPECT_FALSE(PointerShowsHand()) << "after No in the box that Exit brought";
}

// The Tool page's row asks for the method; Next goes on with the one chosen, and the updater's Exit button asks and
// then returns to that page.
TEST_F(UpdaterTest, TheToolPageOpensTheUpdaterAndItsExitButtonReturnsThere) {
    EnterSetup();
    Open({"Tool"});
    GoToRow("WYX Update Utility");
    Type("\r");
    ASSERT_TRUE(Shows("Please select the BIOS update method."));
    Type("\r");
    Click("Next");
    ASSERT_TRUE(IsShown(gFlashUpdaterTree));
    EXPECT_FALSE(Shows("Please select the BIOS update method."));

    Click("Exit");
    ASSERT_TRUE(Shows("Do you want to leave WYX Update?"));
    Type("\r");
    EXPECT_FALSE(IsShown(gFlashUpdaterTree));
    EXPECT_TRUE(Shows("Change Asset Tag"));
    EXPECT_FALSE(GetMachine().Reset());
}

// What the "File" group says belongs to the image read in this opening of the updater, and to no earlier one.
TEST_F(UpdaterTest, TheFileGroupOfANewOpeningDescribesNoImage) {
    const auto fileLines = [] {
        return std::vector<std::string>{ToUtf8(HiiText(gEngineHiiHandle, STRING_UPDATER_FILE_MODEL_LINE)),
                                        ToUtf8(HiiText(gEngineHiiHandle, STRING_UPDATER_FILE_VERSION_LINE)),
                                        ToUtf8(HiiText(gEngineHiiHandle, STRING_UPDATER_FILE_DATE_LINE))};
    };
    const auto openFromToolPage = [&] {
        GoToRow("WYX Update Utility");
        Type("\r");
        ASSERT_TRUE(Shows("Please select the BIOS update method."));
        Type("\r\r\r");
        ASSERT_TRUE(IsShown(gFlashUpdaterTree));
    };
    FileSystem::AddUsbStick().WriteFile("UPDATE.CAP", Update());
    EnterSetup();
    Open({"Tool"});
    openFromToolPage();
    ReadFileAt({});
    ASSERT_TRUE(Shows("Do you really want to update BIOS?"));
    PressKey(SCAN_RIGHT);
    Type("\r");
    EXPECT_THAT(fileLines(), testing::ElementsAre("Model: VORN K770-MAXI", "Version: 3901", "Date: 06/14/2018"));

    PressKey(SCAN_ESC);
    Type("\r");
    ASSERT_FALSE(IsShown(gFlashUpdaterTree));
    openFromToolPage();
    EXPECT_THAT(fileLines(), testing::ElementsAre("", "", ""));
    EXPECT_FALSE(Shows("Version: 3901"));
}

// The drive list marks the drive whose folder is shown, also while the focus is in the folder list.
TEST_F(UpdaterTest, TheDriveListMarksTheShownDriveWhileTheFocusIsInTheFolderList) {
    FileSystem::AddUsbStick(0).WriteFile("A.CAP", {0x3C});
    FileSystem::AddUsbStick(1).WriteFile("B.CAP", {0x3C});
    OpenUpdater();
    Click("via Storage Devices(s)");
    Click("Next");
    // The page is built anew as a folder opens, and the list with it.
    const auto marked = [&] {
        const auto& drives = static_cast<CListBox&>(*UpdaterNode(updater_node::DRIVE_LIST).Widget());
        std::vector<bool> rows;
        for (size_t row = 0; row < drives.GetRowCount(); ++row)
            rows.push_back(drives.GetRow(row).GetTextView().ForeColor() == theme::ACCENT);
        return rows;
    };
    const auto focusIsInFolderList = [&] {
        return CGuiApplication::GetInstance().NavigateFocus(FocusTarget::Focused) ==
               UpdaterNode(updater_node::FILE_LIST).View.Get();
    };

    Click(ToUtf8(gFileSystemVolumes.Labels.at(1)));
    MovePointer({600, 40});
    ASSERT_TRUE(Shows("B.CAP"));
    ASSERT_TRUE(focusIsInFolderList());
    EXPECT_THAT(marked(), testing::ElementsAre(false, true));
    PressKey(SCAN_DOWN);
    EXPECT_THAT(marked(), testing::ElementsAre(false, true)) << "after a move in the folder list";

    Click(ToUtf8(gFileSystemVolumes.Labels.at(0)));
    MovePointer({600, 40});
    ASSERT_TRUE(Shows("A.CAP"));
    ASSERT_TRUE(focusIsInFolderList());
    EXPECT_THAT(marked(), testing::ElementsAre(true, false));
}

// The first press on a method chooses it, and a second one or Next goes on with it. The choice stays marked wherever
// the focus goes, and Next waits for one.
TEST_F(UpdaterTest, TheChosenMethodStaysMarkedAndNextGoesOnWithIt) {
    const auto widget = [](NodeName name) { return NodeNamed(*gUpdateMethodTree, name).Widget(); };
    const auto marks = [&] {
        return std::pair(widget(updater_node::STORAGE_METHOD_BUTTON)->IsSelected(),
                         widget(updater_node::INTERNET_METHOD_BUTTON)->IsSelected());
    };
    OpenUpdater();
    EXPECT_EQ(marks(), std::pair(false, false));
    EXPECT_FALSE(widget(updater_node::NEXT_BUTTON)->IsEnabled());
    Click("Next");
    ASSERT_TRUE(Shows("Please select the BIOS update method."));

    Click("via Internet");
    EXPECT_EQ(marks(), std::pair(false, true));
    Click("via Storage Devices(s)");
    EXPECT_EQ(marks(), std::pair(true, false));
    PressKey(SCAN_RIGHT);
    PressKey(SCAN_RIGHT);
    ASSERT_EQ(FocusedText(), "Next");
    EXPECT_EQ(marks(), std::pair(true, false));
    Type("\r");
    EXPECT_TRUE(IsShown(gFlashUpdaterTree));
    EXPECT_FALSE(Shows("Please select the BIOS update method."));
}

// Every control of the dialog sits in one panel, the method buttons in a group of their own: Tab still goes through
// them in order and comes round to the first.
TEST_F(UpdaterTest, TabGoesThroughTheMethodsAndNextAndComesRound) {
    OpenUpdater();
    Click("via Storage Devices(s)");
    ASSERT_EQ(FocusedText(), "via Storage Devices(s)");
    for (const char* next : {"via Internet", "Next", "via Storage Devices(s)", "via Internet"}) {
        Type("\t");
        EXPECT_EQ(FocusedText(), next);
    }
}

// By pointer alone: the method, Next, the drive, and a double click into a folder, whose second click must not take the
// ".." row that the first one brought under the pointer.
TEST_F(UpdaterTest, ADoubleClickOnAFolderOpensItAndStaysThere) {
    FileSystem& stick = FileSystem::AddUsbStick();
    stick.WriteFile("INNER\\B.CAP", {0x3C});
    stick.WriteFile("A.CAP", {0x3C});
    OpenUpdater();
    Click("via Storage Devices(s)");
    Click("Next");
    Click(ToUtf8(gFileSystemVolumes.Labels.at(0)));
    const auto rowEndingIn = [](std::string_view name) -> const CView& {
        const auto& list = static_cast<CListBox&>(*NodeNamed(*gFlashUpdaterTree, updater_node::FILE_LIST).Widget());
        for (size_t row = 0; row < list.GetRowCount(); ++row) {
            if (ToUtf8(list.GetRow(row).GetTextElement().GetText()).ends_with(name))
                return list.GetRow(row).GetView();
        }
        Fatal("no row ends in " + std::string(name));
    };

    DoubleClick(rowEndingIn(" INNER"));
    EXPECT_EQ(ToUtf8(HiiText(gEngineHiiHandle, STRING_UPDATER_PATH_LINE)), "File Path: fs0:\\INNER\\");
    EXPECT_TRUE(Shows("B.CAP"));
    DoubleClick(rowEndingIn(" .."));
    EXPECT_EQ(ToUtf8(HiiText(gEngineHiiHandle, STRING_UPDATER_PATH_LINE)), "File Path: fs0:\\");
}

TEST_F(UpdaterTest, InTheFlashUpdateBootModeTheCapsuleIsWrittenWithoutAQuestion) {
    const Bytes image = Update();
    SetBootMode(BOOT_ON_FLASH_UPDATE, image);
    EnterSetup();
    EXPECT_TRUE(GetMachine().RunUntil([] { return Shows("Update successfully! System will be reset!"); }));
    EXPECT_THAT(DebugLog(), testing::Not(HasSubstr("Setup: dialog Do you")));
    ASSERT_TRUE(GetMachine().RunToEnd());
    EXPECT_EQ(GetMachine().Reset(), EfiResetCold);
    EXPECT_EQ(ToBytes(board::FlashPartContents()), Bytes(image.begin() + FIRMWARE_OFFSET, image.end()));
}

TEST_F(UpdaterTest, InTheBoardsBootModesThereIsNoMethodDialogAndLeavingResets) {
    const struct {
        uint32_t mode;
        Bytes capsule;
        std::string shown;
    } cases[] = {
        {BOOT_ON_FLASH_UPDATE, Bytes(5000, 0x3C), "Update failed!"},
        {BOOT_IN_RECOVERY_MODE, {}, "VORN WYX Update Utility v1.00"},
    };
    for (const auto& boot : cases) {
        RunOneBoot([&] {
            SetBootMode(boot.mode, boot.capsule);
            EnterSetup();
            EXPECT_TRUE(Shows(boot.shown));
            EXPECT_FALSE(Shows("Please select the BIOS update method."));
            if (boot.mode == BOOT_ON_FLASH_UPDATE)
                Type("\r");
            PressKey(SCAN_ESC);
            Type("\r");
            EXPECT_EQ(GetMachine().Reset(), EfiResetCold) << boot.mode;
        });
    }
}

// The three ways in which the updater opens at a start, with what it shows first. Esc closes what is over its page.
struct UpdaterRoad {
    uint32_t mode;
    Bytes capsule;
    std::string shown;
    bool overThePage;
};

std::vector<UpdaterRoad> UpdaterRoads() {
    return {
        {BOOT_ON_FLASH_UPDATE, Bytes(5000, 0x3C), "Update failed!", true},
        {BOOT_IN_RECOVERY_MODE, {}, "VORN WYX Update Utility v1.00", false},
        {BOOT_WITH_FULL_CONFIGURATION, {}, "Please select the BIOS update method.", true},
    };
}

// An operating system can store the request only with runtime access, and the firmware refuses to write it back with
// other attributes. However the updater was asked for, it clears such a request, so that the next start is a normal
// one.
TEST_F(UpdaterTest, ARequestThatTheOperatingSystemStoredIsClearedWithItsAttributes) {
    for (const UpdaterRoad& boot : UpdaterRoads()) {
        RunOneBoot([&] {
            SetBootMode(boot.mode, boot.capsule);
            StoreVariable(UPDATE_REQUEST_VARIABLE_NAME, UPDATE_REQUEST_VARIABLE_GUID, {1}, VARIABLE_STORED_RUNTIME);
            EnterSetup();
            ASSERT_TRUE(Shows(boot.shown)) << boot.mode;
            if (boot.overThePage)
                PressKey(SCAN_ESC);
            uint32_t attributes = 0;
            EXPECT_EQ(ReadVariableAs<uint8_t>(UPDATE_REQUEST_VARIABLE_NAME, UPDATE_REQUEST_VARIABLE_GUID, &attributes),
                      0)
                << boot.mode;
            EXPECT_EQ(attributes, VARIABLE_STORED_RUNTIME) << boot.mode;
            EXPECT_THAT(DebugLog(), testing::Not(HasSubstr("the update request stays set"))) << boot.mode;
        });
    }
}

// In the board's boot modes a request that cannot be cleared is logged and the updater still runs.
TEST_F(UpdaterTest, ARequestThatCannotBeClearedDoesNotStopTheUpdaterOfABootMode) {
    for (const UpdaterRoad& boot : UpdaterRoads()) {
        if (boot.mode == BOOT_WITH_FULL_CONFIGURATION)
            continue;
        RunOneBoot([&] {
            SetBootMode(boot.mode, boot.capsule);
            StoreVariable(UPDATE_REQUEST_VARIABLE_NAME, UPDATE_REQUEST_VARIABLE_GUID, {1}, VARIABLE_STORED_BOOT);
            ProtectVariable(UPDATE_REQUEST_VARIABLE_NAME);
            EnterSetup();
            ASSERT_TRUE(Shows(boot.shown)) << boot.mode;
            if (boot.overThePage)
                PressKey(SCAN_ESC);
            PressKey(SCAN_ESC);
            EXPECT_TRUE(Shows("Do you want to leave WYX Update?")) << boot.mode;
            EXPECT_THAT(DebugLog(), HasSubstr("Updater: the update request stays set: Write Protected"));
            EXPECT_THAT(DebugLog(), testing::Not(HasSubstr("Setup: ended"))) << boot.mode;
        });
    }
}

// A request opens the updater only when it can be cleared, else it would open at every start. One that no write
// reaches (stored without boot-service access) is deleted and opens it once; one that the firmware refuses to clear
// (authenticated, as an operating system may store its own, or locked) is left alone and setup opens as without it.
TEST_F(UpdaterTest, ARequestOpensTheUpdaterOnlyWhenItCanBeCleared) {
    const struct {
        uint32_t attributes;
        bool locked;
        std::string refusal; // empty: the updater opens
    } cases[] = {
        {EFI_VARIABLE_NON_VOLATILE, false, ""},
        {EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_RUNTIME_ACCESS, false, ""},
        {VARIABLE_STORED_BOOT | EFI_VARIABLE_TIME_BASED_AUTHENTICATED_WRITE_ACCESS, false, "Security Violation"},
        {VARIABLE_STORED_RUNTIME | EFI_VARIABLE_TIME_BASED_AUTHENTICATED_WRITE_ACCESS, false, "Security Violation"},
        {VARIABLE_STORED_BOOT, true, "Write Protected"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.attributes);
        for (const bool firstStart : {true, false}) {
            RunOneBoot([&] {
                if (firstStart)
                    StoreVariable(UPDATE_REQUEST_VARIABLE_NAME, UPDATE_REQUEST_VARIABLE_GUID, {1}, each.attributes);
                if (each.locked)
                    ProtectVariable(UPDATE_REQUEST_VARIABLE_NAME);
                EnterSetup();
                EXPECT_EQ(Shows("Please select the BIOS update method."), firstStart && each.refusal.empty());
                if (!each.refusal.empty())
                    EXPECT_THAT(DebugLog(), HasSubstr("Updater: the update request cannot be cleared: " + each.refusal +
                                                      "; it is left alone"));
            });
        }
        const bool cleared = each.refusal.empty();
        EXPECT_EQ(StoredVariable(UPDATE_REQUEST_VARIABLE_NAME, UPDATE_REQUEST_VARIABLE_GUID),
                  Bytes{static_cast<uint8_t>(cleared ? 0 : 1)});
    }
}

} // namespace
} // namespace host
