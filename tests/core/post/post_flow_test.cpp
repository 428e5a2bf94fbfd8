#include "core/boot/boot_launch.h"
#include "core/post/boot_flows.h"
#include "core/post/cmos_failure.h"
#include "core/post/post_keys.h"
#include "core/post/post_state.h"
#include "core/post/post_wait.h"
#include "core/security/passwords.h"
#include "platform/protocols/board_post.h"
#include "platform/protocols/cmos_failure.h"
#include "platform/uefi/hii.h"
#include "resources/strings/text_mode.h"
#include "tests/host/clock.h"
#include "tests/host/hardware.h"
#include "tests/host/reports.h"
#include "tests/support/post_fixture.h"
#include "tests/support/test_images.h"

namespace host {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using PostFlow = PostTest;

TEST_F(PostFlow, AFreshStoreWaitsTenSecondsAndThenBoots) {
    DeleteVariable(u"Timeout", EFI_GLOBAL_VARIABLE_GUID);
    DeleteVariable(ENGINE_SETUP_VARIABLE_NAME, ENGINE_SETUP_VARIABLE_GUID);
    AddOption(1);
    onLoader = [](auto&) { EXPECT_NEAR(Now() / 1.0s, 10, 0.2); };
    EXPECT_THAT(RunToEnd(), ElementsAre("1", "setup"));
    EXPECT_THAT(StoredWords(u"Timeout"), ElementsAre(10));
    EXPECT_EQ(StoredVariable(ENGINE_SETUP_VARIABLE_NAME).value_or(Bytes{}).size(), 81U);
    EXPECT_EQ(LocateHandles<EFI_FORM_BROWSER2_PROTOCOL>().size(), 1U);
}

TEST_F(PostFlow, LongTimeOutsAreCappedBelowTheEndlessOne) {
    ShowPostScreen();
    for (const auto& [seconds, ticks] : {std::pair{6552, 65520}, {6553, 0xFFFE}, {0xFFFE, 0xFFFE}, {0xFFFF, 0xFFFF}}) {
        StoreTimeout(seconds);
        EXPECT_EQ(ReadTimeoutTicks(), ticks);
    }
}

TEST_F(PostFlow, BootNextGoesFirstAndOnlyOnce) {
    for (const uint16_t number : {1, 2, 3})
        AddOption(number, number == 3 ? 0 : LOAD_OPTION_ACTIVE);
    StoreBootOrder({1, 2});
    StoreGlobal(u"BootNext", BytesOf({3}));
    EXPECT_THAT(RunToEnd(), ElementsAre("3", "1", "2", "setup"));
    EXPECT_FALSE(StoredVariable(u"BootNext"));
}

TEST_F(PostFlow, KeysDuringTheWait) {
    struct Case {
        EFI_INPUT_KEY key;
        uint32_t modifiers;
        std::string first;
    };
    const Case cases[] = {
        {{SCAN_DELETE, 0}, 0, "setup"}, {{SCAN_F2, 0}, 0, "setup"},
        {{0, u'.'}, 0, "setup"},        {{SCAN_DELETE, 0}, EFI_LEFT_CONTROL_PRESSED, "1"},
        {{SCAN_F8, 0}, 0, "boot menu"}, {{SCAN_F11, 0}, EFI_RIGHT_ALT_PRESSED, "2"},
        {{SCAN_F11, 0}, 0, "1"},        {{SCAN_F12, 0}, EFI_RIGHT_ALT_PRESSED, "1"},
    };
    AddOption(1);
    AddOption(2);
    const auto storeHotKey = [](const std::u16string& name, uint32_t crc, uint16_t scanCode) {
        constexpr uint32_t ONE_KEY_WITH_ALT = 1U << 30 | 1U << 10;
        StoreGlobal(name, Join({AsBytes(ONE_KEY_WITH_ALT), AsBytes(crc), BytesOf({2, scanCode, 0})}));
    };
    const uint32_t crc = Crc32(*StoredVariable(u"Boot0002"));
    storeHotKey(u"Key0000", crc + 1, SCAN_F12);
    storeHotKey(u"Key0001", crc, SCAN_F11);
    StoreTimeout(5);

    for (const Case& each : cases) {
        RunOneBoot([&] {
            PowerOn().RunFor(1s);
            QueueKey({each.key, {EFI_SHIFT_STATE_VALID | each.modifiers, 0}});
            PowerOn().RunFor(1s);
            EXPECT_EQ(trail.empty(), each.first == "1") << "case " << &each - cases;
            EXPECT_EQ(RunToEnd().at(0), each.first) << "case " << &each - cases;
        });
    }
}

TEST_F(PostFlow, TheBootMenuKeyCanBeSwitchedOff) {
    StoreSetupByte(offsetof(SETUP_VARIABLE, DisableBootMenuKey), 1);
    StoreQuietBoot(QUIET_BOOT_OFF);
    StoreTimeout(WAIT_FOR_KEY);
    AddOption(1);
    onLoader = [](auto&) {
        EXPECT_TRUE(ScreenShows("Entering Boot Menu..."));
        EXPECT_EQ(ReadBootFlow(), BOOT_FLOW_BOOT_POPUP);
    };
    PowerOn().RunFor(20s);
    EXPECT_THAT(trail, IsEmpty());
    PressKey(SCAN_F8);
    EXPECT_THAT(RunToEnd(), ElementsAre("1", "setup"));
}

TEST_F(PostFlow, TheBoardCanDeliverKeysOfItsOwn) {
    static BOARD_KEY_POLL_PROTOCOL poll{[](BOARD_KEY_POLL_PROTOCOL*, size_t) EFIAPI {
        PressKey(SCAN_F2);
        return EFI_SUCCESS;
    }};
    InstallProtocolOnNewHandle(&poll);
    AddOption(1);
    EXPECT_THAT(RunToEnd(), ElementsAre("setup"));
}

TEST_F(PostFlow, TheOperatingSystemCanAskForSetup) {
    ProtectVariable(u"OsIndicationsSupported");
    StoreGlobal(u"OsIndications", BytesOf({0x41, 0, 0, 0}));
    AddOption(1);
    EXPECT_THAT(RunToEnd(), ElementsAre("setup"));
    EXPECT_EQ(ReadBootFlow(), BOOT_FLOW_BOOT_TO_SETUP);
    EXPECT_THAT(StoredWords(u"OsIndications"), ElementsAre(0x40, 0, 0, 0));
}

TEST_F(PostFlow, OtherRequestsForSetup) {
    AddOption(1);
    RunOneBoot([&] {
        StoreVariable(UPDATE_REQUEST_VARIABLE_NAME, UPDATE_REQUEST_VARIABLE_GUID, {1}, VARIABLE_VOLATILE_BOOT);
        EXPECT_THAT(RunToEnd(), ElementsAre("setup"));
        EXPECT_EQ(ReadBootFlow(), BOOT_FLOW_FLASH_UPDATE);
    });
    RunOneBoot([&] {
        onLoader = [](auto&) { Services().RunPostFlow(); };
        EXPECT_THAT(RunToEnd(), ElementsAre("1", "setup"));
        EXPECT_EQ(gPostFlowDepth, 2U);
    });
    StoreBootFlow(BOOT_FLOW_BOOT_POPUP);
    StoreVariable(u"TPMBootFlow", TPM_BOOT_FLOW_VARIABLE_GUID, ToBytes(AsBytes(BOOT_FLOW_BOOT_TO_SETUP)));
    EXPECT_THAT(RunToEnd(), ElementsAre("setup"));
}

// A request meant for one start is acted on only when it can be cleared, or it would be acted on at every start. A
// copy of the driver's own flow that outlives resets, as an operating system or an older firmware leaves it, is
// deleted when it can be; a request that the firmware refuses to clear (an authenticated variable, which an operating
// system can create) is left alone. Either way the log says so and the option boots.
TEST_F(PostFlow, ARequestForOneStartThatOutlivesItIsNotActedOn) {
    constexpr uint32_t AUTHENTICATED = VARIABLE_STORED_RUNTIME | EFI_VARIABLE_TIME_BASED_AUTHENTICATED_WRITE_ACCESS;
    const struct {
        std::u16string name;
        EFI_GUID guid;
        Bytes value;
        uint32_t attributes;
        std::string logged;
    } cases[] = {
        {BOOT_FLOW_VARIABLE_NAME, BOOT_FLOW_VARIABLE_GUID, ToBytes(AsBytes(BOOT_FLOW_BOOT_TO_SETUP)),
         VARIABLE_STORED_RUNTIME, "Post: a BootFlow stored with attributes 7 is deleted"},
        {BOOT_FLOW_VARIABLE_NAME, BOOT_FLOW_VARIABLE_GUID, ToBytes(AsBytes(BOOT_FLOW_BOOT_POPUP)), VARIABLE_STORED_BOOT,
         "Post: a BootFlow stored with attributes 3 is deleted"},
        {BOOT_FLOW_VARIABLE_NAME, BOOT_FLOW_VARIABLE_GUID, ToBytes(AsBytes(BOOT_FLOW_FLASH_UPDATE)),
         EFI_VARIABLE_NON_VOLATILE, "Post: a BootFlow stored with attributes 1 is deleted"},
        {BOOT_FLOW_VARIABLE_NAME, BOOT_FLOW_VARIABLE_GUID, ToBytes(AsBytes(BOOT_FLOW_HAND_OFF)), AUTHENTICATED,
         "Post: a BootFlow stored with attributes 27 cannot be deleted: Write Protected; it is left alone"},
        {u"OsIndications", EFI_GLOBAL_VARIABLE_GUID, ToBytes(AsBytes(uint64_t{1})), AUTHENTICATED,
         "Post: the request for setup in OsIndications cannot be cleared: Security Violation; it is left alone"},
        {UPDATE_REQUEST_VARIABLE_NAME,
         UPDATE_REQUEST_VARIABLE_GUID,
         {1},
         AUTHENTICATED,
         "Updater: the update request cannot be cleared: Security Violation; it is left alone"},
    };
    AddOption(1);
    for (const auto& each : cases) {
        RunOneBoot([&] {
            StoreVariable(each.name, each.guid, each.value, each.attributes);
            EXPECT_EQ(RunToEnd().at(0), "1") << each.logged;
            EXPECT_THAT(DebugLog(), testing::HasSubstr(each.logged));
            EXPECT_EQ(StoredVariable(each.name, each.guid).has_value(), each.attributes == AUTHENTICATED)
                << each.logged;
        });
    }
}

TEST_F(PostFlow, AFlowThatKeepsTheUserInSetupBootsSomeoneWhoMayNotEnterIt) {
    Bytes engine = StoredVariable(ENGINE_SETUP_VARIABLE_NAME).value_or(Bytes(sizeof(ENGINE_SETUP_VARIABLE)));
    const auto storePassword = [&engine](size_t offset, const ByteSpan password) {
        std::copy(password.begin(), password.end(), engine.begin() + offset);
    };
    storePassword(offsetof(ENGINE_SETUP_VARIABLE, UserPassword), AsBytes(u"ABC"));
    storePassword(offsetof(ENGINE_SETUP_VARIABLE, AdministratorPassword), AsBytes(u"XYZ"));
    StoreVariable(ENGINE_SETUP_VARIABLE_NAME, ENGINE_SETUP_VARIABLE_GUID, engine);
    StoreBootFlow(BOOT_FLOW_GOTO_PAGE_F00C);
    AddOption(1);
    Machine& machine = PowerOn();
    ASSERT_TRUE(machine.RunUntil([] { return ScreenShows("Enter Password"); }));
    for (const char16_t character : std::u16string_view(u"abc\r")) {
        PressCharacter(character);
        ASSERT_TRUE(machine.RunUntil([] { return QueuedKeyCount() == 0; }));
    }
    // The flow waits for a key without a time-out; the setup key cannot take a user there.
    machine.RunFor(20s);
    EXPECT_THAT(trail, IsEmpty());
    PressKey(SCAN_DELETE);
    ASSERT_TRUE(machine.RunUntil([this] { return trail.size() >= 2; })) << ScreenText();
    EXPECT_THAT(trail, testing::Each("1"));
    EXPECT_EQ(gAccessLevel, ACCESS_LEVEL_USER);
}

TEST_F(PostFlow, TheRetryFlowTriesAgainUntilAKeyAsksForSetup) {
    StoreBootFlow(BOOT_FLOW_RETRY_BOOT);
    StoreTimeout(WAIT_FOR_KEY);
    RunOneBoot([&] {
        EXPECT_TRUE(PowerOn().RunUntil([] { return gPostState == POST_STATE_BOOTING; }));
        EXPECT_TRUE(ScreenShows("No option to boot to."));
        PressKey(SCAN_DELETE);
        EXPECT_THAT(RunToEnd(), ElementsAre("setup"));
    });
    AddOption(1);
    AddOption(2);
    onLoader = [this](auto&) {
        if (trail.size() == 3)
            PressKey(SCAN_DELETE);
    };
    EXPECT_THAT(RunToEnd(), ElementsAre("1", "2", "1", "2", "setup"));
}

TEST_F(PostFlow, AFlowWithFallbackEndsInTheRemovableLoaderAndTheShell) {
    StoreBootFlow(BOOT_FLOW_HAND_OFF);
    FileSystem::AddUsbStick().WriteFile("EFI\\BOOT\\BOOTX64.EFI", Loader("stick"));
    FirmwareVolume::Add().AddSection(SHELL_FILE_GUID, EFI_SECTION_PE32, Loader("shell"));
    ShowPostScreen();
    EXPECT_EQ(RunBootFlowAfterBootFail(), EFI_UNSUPPORTED);
    EXPECT_THAT(trail, ElementsAre("stick", "shell"));
}

TEST_F(PostFlow, TheBitmapFlowShowsTheBoardsPicture) {
    static const Bytes file = TwoColorBmp(8, 8);
    static uint32_t shown = 0;
    static BOOT_FLOW_BITMAP_PROTOCOL bitmap{
        [](BOOT_FLOW_BITMAP_PROTOCOL*) EFIAPI {
            shown = PixelAt(30, 40);
            return EFI_SUCCESS;
        },
        [](BOOT_FLOW_BITMAP_PROTOCOL*, int64_t* x, int64_t* y, const uint8_t** image) EFIAPI {
            std::tie(*x, *y, *image) = std::tuple(30, 40, file.data());
            return EFI_SUCCESS;
        }};
    InstallProtocolOnNewHandle(&bitmap);
    StoreBootFlow(BOOT_FLOW_SHOW_BITMAP);
    RunToEnd();
    EXPECT_EQ(shown, LEFT_COLOR);
}

TEST_F(PostFlow, ACallbackThatFindsNothingToDoSaysSoAndAnUnknownFlowAsksNothing) {
    static EFI_STATUS imageStatus = EFI_SUCCESS;
    static BOOT_FLOW_BITMAP_PROTOCOL bitmap{[](BOOT_FLOW_BITMAP_PROTOCOL*) EFIAPI { return EFI_ABORTED; },
                                            [](BOOT_FLOW_BITMAP_PROTOCOL*, int64_t*, int64_t*, const uint8_t** image)
                                                EFIAPI {
                                                    static const Bytes notABitmap(16);
                                                    *image = notABitmap.data();
                                                    return imageStatus;
                                                }};
    ShowPostScreen();
    struct Case {
        BOOT_FLOW flow;
        EFI_STATUS action;
    };
    const auto runAll = [](std::initializer_list<Case> cases) {
        for (const Case& test : cases) {
            SCOPED_TRACE(test.flow);
            StoreBootFlow(test.flow);
            EXPECT_EQ(RunBootFlowAction(), test.action);
        }
    };
    runAll({{BOOT_FLOW_SHOW_BITMAP, EFI_NOT_FOUND},
            {BOOT_FLOW_HOTKEY_BOOT, EFI_NOT_FOUND},
            {BOOT_FLOW(0x7777), EFI_SUCCESS}});
    EXPECT_EQ(RunBootFlowAfterBootFail(), EFI_SUCCESS);
    InstallProtocolOnNewHandle(&bitmap);
    runAll({{BOOT_FLOW_SHOW_BITMAP, EFI_ABORTED}});
    imageStatus = EFI_DEVICE_ERROR;
    runAll({{BOOT_FLOW_SHOW_BITMAP, EFI_DEVICE_ERROR}});
}

// No flow of the table shows a message; a board's own row may.
TEST_F(PostFlow, AFlowsMessageStaysForItsTime) {
    BOOT_FLOW_RECORD& record = *FindBootFlowRecord(BOOT_FLOW_REGISTERED_KEY);
    const BOOT_FLOW_RECORD kept = record;
    record.messageId = STRING_BOOT_POPUP_ENTER_SETUP;
    record.messageSeconds = 2;
    ShowPostScreen();
    StoreBootFlow(BOOT_FLOW_REGISTERED_KEY);
    EXPECT_EQ(RunBootFlowAction(), EFI_SUCCESS);
    EXPECT_TRUE(ScreenShows("Enter Setup")) << ScreenText();
    EXPECT_NE(gBootFlowMessageTimer, nullptr);
    AdvanceClock(3s);
    EXPECT_EQ(gBootFlowMessageTimer, nullptr);
    record = kept;
}

TEST_F(PostFlow, ADriverWithALongTaskCanAskForThePostKeysAndEndTheirPolling) {
    ShowPostScreen();
    auto& keys = *LocateProtocol<POST_KEY_QUERY_PROTOCOL>();
    BOOLEAN enterSetup = true;
    uint32_t flow = 0;
    EXPECT_EQ(keys.QueryPostKeys(nullptr, &flow), EFI_INVALID_PARAMETER);
    EXPECT_EQ(keys.QueryPostKeys(&enterSetup, nullptr), EFI_INVALID_PARAMETER);
    EXPECT_EQ(keys.QueryPostKeys(&enterSetup, &flow), EFI_NOT_READY);
    EXPECT_FALSE(enterSetup);
    PressKey(SCAN_DELETE);
    EXPECT_EQ(keys.QueryPostKeys(&enterSetup, &flow), EFI_SUCCESS);
    EXPECT_TRUE(enterSetup);
    EXPECT_EQ(flow, BOOT_FLOW_NORMAL);

    ASSERT_NE(gPostKeyTimer, nullptr);
    keys.StopPostKeyTimer();
    EXPECT_EQ(gPostKeyTimer, nullptr);
}

TEST_F(PostFlow, LostSettingsAskTheUserWhoMayChooseSetup) {
    static uint8_t choice = 0;
    static CMOS_FAIL_STATE_PROTOCOL state{.Ask =
                                              [](uint8_t* answer) EFIAPI {
                                                  *answer = choice;
                                                  return EFI_SUCCESS;
                                              },
                                          .Notify = []() EFIAPI { state.SettingsLost = 1; }};
    static CMOS_FAIL_CHECK_PROTOCOL check{[](CMOS_FAIL_STATE_PROTOCOL*) EFIAPI { return EFI_SUCCESS; }};
    InstallProtocolOnNewHandle(&state);
    InstallProtocolOnNewHandle(&check);
    AddOption(1);
    for (const uint8_t answer : {0, 1}) {
        choice = answer;
        StoreVariable(u"CMOSfailflag", CMOS_FAIL_FLAG_VARIABLE_GUID, {7, 1});
        RunOneBoot([&] { EXPECT_EQ(RunToEnd().at(0), answer == 1 ? "setup" : "1"); });
        EXPECT_EQ(StoredVariable(u"CMOSfailflag"), (Bytes{7, 0}));
    }
}

// A hand-over boot is meant to be silent: the settings decide whether the board hears of it and the user is asked.
TEST_F(PostFlow, OnAHandOverBootTheSettingsDecideAboutTheCmosQuestion) {
    static int notified = 0;
    static int asked = 0;
    static CMOS_FAIL_STATE_PROTOCOL state{.Ask =
                                              [](uint8_t* answer) EFIAPI {
                                                  ++asked;
                                                  *answer = 0;
                                                  return EFI_SUCCESS;
                                              },
                                          .Notify =
                                              []() EFIAPI {
                                                  ++notified;
                                                  state.SettingsLost = 1;
                                              }};
    static CMOS_FAIL_CHECK_PROTOCOL check{[](CMOS_FAIL_STATE_PROTOCOL*) EFIAPI { return EFI_SUCCESS; }};
    InstallProtocolOnNewHandle(&state);
    InstallProtocolOnNewHandle(&check);
    ShowPostScreen();
    StoreBootFlow(BOOT_FLOW_HAND_OFF);
    struct Case {
        uint8_t check, mode, prompt, reason;
        int notified, asked;
    };
    for (const Case& test : {Case{0, 0, 0, 0, 0, 0}, Case{1, 2, 0, 0, 0, 0}, Case{1, 0, 0, 0, 1, 0},
                             Case{0, 0, 1, 0x0B, 0, 1}, Case{0, 0, 1, 0x0A, 0, 0}}) {
        StoreSetupByte(offsetof(SETUP_VARIABLE, HandOverCheck), test.check);
        StoreSetupByte(offsetof(SETUP_VARIABLE, HandOverCheckMode), test.mode);
        StoreSetupByte(offsetof(SETUP_VARIABLE, CmosPromptEnabled), test.prompt);
        StoreSetupByte(offsetof(SETUP_VARIABLE, CmosPromptReason), test.reason);
        notified = asked = 0;
        HandleCmosFailure();
        EXPECT_EQ(notified, test.notified) << int(test.check) << int(test.mode);
        EXPECT_EQ(asked, test.asked) << int(test.prompt) << int(test.reason);
        EXPECT_EQ(state.SettingsLost, 0);
    }
}

class HandOver : public PostTest {
protected:
    HandOver() {
        InstallProtocolOnNewHandle(&protocol);
        StoreBootFlow(BOOT_FLOW_HAND_OFF);
        StoreTimeout(5);
        AddOption(1);
        AddOption(2);
        StoreBootOrder({2});
        TestHardware().ports[KEYBOARD_STATUS_PORT] = 0;
    }

    static constexpr uint16_t KEYBOARD_STATUS_PORT = 0x64;
    static inline Words handedOver;
    BOOT_HAND_OFF_PROTOCOL protocol{[]() EFIAPI {
        handedOver.push_back(StoredWords(u"BootCurrent").at(0));
        return EFI_ABORTED;
    }};
};

TEST_F(HandOver, AnotherDriverBootsWithoutAWait) {
    EXPECT_THAT(RunToEnd(), IsEmpty());
    EXPECT_THAT(handedOver, ElementsAre(2));
    EXPECT_EQ(flowResult, EFI_ABORTED);
    EXPECT_LT(Now(), 500ms);
    EXPECT_EQ(ReadBootFlow(), BOOT_FLOW_NORMAL);
    EXPECT_THAT(StoredWords(u"BootOrder"), ElementsAre(2));
}

TEST_F(HandOver, AKeyThatTheControllerStillHoldsCallsItOff) {
    TestHardware().ports[KEYBOARD_STATUS_PORT] = 1;
    After(700ms, [] { PressKey(SCAN_DELETE); });
    EXPECT_THAT(RunToEnd(), IsEmpty());
    EXPECT_THAT(handedOver, IsEmpty());
    EXPECT_EQ(flowResult, EFI_UNSUPPORTED);

    Machine([] { Services().RunPostFlow(); }).RunToEnd();
    EXPECT_THAT(trail, ElementsAre("setup"));
}

} // namespace
} // namespace host
