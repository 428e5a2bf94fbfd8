// Power-ons that go wrong: an allocation fails somewhere on the road through setup to the boot, or one of the driver's
// own variables is damaged. The machine must still end in an error status or a boot, and never hang or write wild.
#include <random>

#include "board/board.h"
#include "core/post/post_state.h"
#include "core/variables/user_defaults.h"
#include "frontend/nodes/screens.h"
#include "frontend/simple/simple_mode.h"
#include "frontend/variables.h"
#include "platform/device_paths.h"
#include "platform/protocols/boot_flow.h"
#include "platform/protocols/fan_hardware.h"
#include "platform/protocols/post_signals.h"
#include "tests/host/images.h"
#include "tests/host/memory.h"
#include "tests/host/storage.h"
#include "tests/host/variables.h"
#include "tests/support/post_fixture.h"
#include "tests/support/setup_fixture.h"

namespace host {
namespace {

class HardStart : public SetupTest {
protected:
    // One option, whose loader resets the machine.
    HardStart() {
        FileSystem& disk = FileSystem::AddSataDisk();
        disk.WriteFile("os.efi", MakeImage([](auto&) -> EFI_STATUS { ResetMachine(EfiResetCold); }));
        const PoolDevicePath path = FileDevicePath(disk.Handle(), u"\\os.efi");
        StoreGlobal(u"Boot0001", MakeLoadOption(u"System Disk", DevicePathBytes(path.get())));
        StoreGlobal(u"BootOrder", BytesOf({1}));
    }

    // Installs the board and starts the driver; `askedForPassword` is set when a password prompt opens. Whether the
    // driver started.
    bool StartNotingThePrompt(bool& askedForPassword) {
        OnProtocolInstall(PASSWORD_PROMPT_OPENED_SIGNAL_GUID, [&askedForPassword] { askedForPassword = true; });
        InstallBoard();
        return StartDriver() == EFI_SUCCESS;
    }

    // Presses DEL at POST and, if setup opens, runs `inSetup` and leaves without saving. Whether setup opened.
    static bool OpenAndLeaveSetup(
        Machine& machine, const std::function<void()>& inSetup = [] {}) {
        machine.RunUntil([] { return gPostState == POST_STATE_POST_FLOW; });
        host::PressKey(SCAN_DELETE);
        const bool opened = machine.RunUntil([] { return gPostState == POST_STATE_SETUP_RUNNING; }, 10s);
        if (opened) {
            machine.RunFor(1s);
            inSetup();
            // A setting may open setup in the simple mode, which Esc does not leave.
            if (gCurrentPageTree != nullptr && gCurrentPageTree == gSimpleModeTree) {
                host::PressKey(SCAN_F7);
                machine.RunFor(1s);
            }
            // Esc and Enter discard the changes and lead to the start page, whose second tile goes on to boot.
            host::PressKey(SCAN_ESC);
            machine.RunFor(1s);
            host::PressCharacter(u'\r');
            machine.RunFor(1s);
            host::PressKey(SCAN_RIGHT);
            machine.RunFor(1s);
            host::PressCharacter(u'\r');
        }
        return opened;
    }
};

// The failures are shared out over several tests, which run at the same time: a whole road takes about half a second.
constexpr size_t ALLOCATION_SHARDS = 24;

class FailedAllocation : public HardStart, public testing::WithParamInterface<size_t> {};

// Any one failed allocation from the driver's entry on, through POST, setup and the boot of the option. A boot that
// cannot go on for want of memory may come back to setup.
TEST_P(FailedAllocation, EndsInAnErrorABootOrSetup) {
    const auto runWithFailure = [&](size_t nth) {
        // The smallest screen paints fastest.
        InstallBoard({{640, 480}});
        FailAllocation(nth);
        if (EFI_ERROR(StartDriver()))
            return !AllocationFailurePending();
        Machine machine(board::HandOverToSetupDriver);
        OpenAndLeaveSetup(machine);
        const bool ended = machine.RunToEnd(60s);
        EXPECT_TRUE(ended ? machine.Reset() == EfiResetCold : gPostState == POST_STATE_SETUP_RUNNING)
            << "allocation " << nth << " hangs the machine in state " << gPostState;
        return !AllocationFailurePending();
    };
    size_t nth = GetParam();
    for (; RunOneBoot(std::function<bool()>([&] { return runWithFailure(nth); })); nth += ALLOCATION_SHARDS)
        ASSERT_FALSE(HasFailure()) << "allocation " << nth;
    ASSERT_FALSE(HasFailure()) << "allocation " << nth;
    EXPECT_GT(nth, 1000U);
}

INSTANTIATE_TEST_SUITE_P(Shards, FailedAllocation, testing::Range(size_t{0}, ALLOCATION_SHARDS));

enum class Damage { Empty, OneByte, OneShort, OneLonger, MuchLonger, RandomBytes };

class DamagedVariable : public HardStart, public testing::WithParamInterface<Damage> {
protected:
    static Bytes Damaged(const Bytes& good) {
        constexpr size_t MUCH_LONGER = 64 << 10;
        std::mt19937 random(static_cast<uint32_t>(good.size()));
        Bytes bytes = good;
        switch (GetParam()) {
        case Damage::Empty:
            return {};
        case Damage::OneByte:
            return {0xA5};
        case Damage::OneShort:
            bytes.resize(good.size() - std::min<size_t>(good.size(), 1));
            return bytes;
        case Damage::OneLonger:
            bytes.push_back(0xA5);
            return bytes;
        case Damage::MuchLonger:
            bytes.resize(good.size() + MUCH_LONGER, 0xA5);
            return bytes;
        case Damage::RandomBytes:
            std::generate(bytes.begin(), bytes.end(), [&] { return static_cast<uint8_t>(random()); });
            return bytes;
        }
        return bytes;
    }
};

// Each variable that the driver or the board keeps under its own GUID: those that a first start, the user's own
// defaults and a save leave behind, and those that only a tool or a request writes.
TEST_P(DamagedVariable, StillLetsSetupOpenAndTheOptionBoot) {
    RunOneBoot([&] {
        EnterSetup();
        ASSERT_EQ(Change("Fast Boot", 1), EFI_SUCCESS);
        SaveUserDefaults();
        PressKey(SCAN_F10);
        Click("Ok");
        EXPECT_TRUE(GetMachine().RunToEnd());
    });
    std::vector<StoredEntry> own = {
        {BOOT_FLOW_VARIABLE_NAME, BOOT_FLOW_VARIABLE_GUID, ToBytes(AsBytes(BOOT_FLOW_NORMAL))},
        {UPDATE_REQUEST_VARIABLE_NAME, UPDATE_REQUEST_VARIABLE_GUID, {1}},
        {u"CheckFavDelAll", FRONT_END_VARIABLE_GUID, {1}},
        {FAN_CALIBRATION_DATA::NAME, FAN_CALIBRATION_DATA::GUID, Bytes(sizeof(FAN_CALIBRATION_DATA))},
        {FAN_CALIBRATION_FLAGS::NAME, FAN_CALIBRATION_FLAGS::GUID, Bytes(sizeof(FAN_CALIBRATION_FLAGS))},
        {FAN_DETECTION::NAME, FAN_DETECTION::GUID, Bytes(sizeof(FAN_DETECTION))},
    };
    for (const StoredEntry& variable : StoredVariables()) {
        if (variable.guid != EFI_GLOBAL_VARIABLE_GUID &&
            std::ranges::count(own, variable.name, &StoredEntry::name) == 0)
            own.push_back(variable);
    }
    ASSERT_TRUE(std::ranges::count(own, u"UserDefaults", &StoredEntry::name));
    ASSERT_GT(own.size(), 20U);
    const Bytes saved = ExportStoredVariables();

    for (const StoredEntry& variable : own) {
        SCOPED_TRACE(ToUtf8(variable.name));
        ImportStoredVariables(saved);
        StoreVariable(variable.name, variable.guid, Damaged(variable.data));
        RunOneBoot([&] {
            bool askedForPassword = false;
            ASSERT_TRUE(StartNotingThePrompt(askedForPassword));
            Machine machine(board::HandOverToSetupDriver);
            // The user's own defaults are read only when they are asked for.
            const bool opened = OpenAndLeaveSetup(machine, RestoreUserDefaults);
            // Random bytes in a password field are a password that nobody knows, which must be asked for.
            if (askedForPassword && variable.name == ENGINE_SETUP_VARIABLE_NAME && GetParam() == Damage::RandomBytes)
                return;
            EXPECT_TRUE(opened);
            EXPECT_TRUE(machine.RunToEnd());
            EXPECT_EQ(machine.Reset(), EfiResetCold) << "the option does not boot";
        });
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedVariable,
                         testing::Values(Damage::Empty, Damage::OneByte, Damage::OneShort, Damage::OneLonger,
                                         Damage::MuchLonger, Damage::RandomBytes));

// A password variable of another size than its layout holds no password that is asked for. One too short is filled up
// with what it held, which brings its passwords back; a longer one, which another firmware may have written, is left
// as it is. Neither may be replaced by the defaults.
TEST_F(HardStart, APasswordVariableOfAnotherSizeKeepsWhatItHolds) {
    ENGINE_SETUP_VARIABLE good{.QuietBootMode = QUIET_BOOT_SCALED_LOGO};
    std::ranges::copy(std::u16string_view(u"ABC"), good.UserPassword);
    const auto resized = [&](size_t size) {
        Bytes bytes = ToBytes(AsBytes(good));
        bytes.resize(size, 0xA5);
        return bytes;
    };
    struct Case {
        Bytes stored;
        Bytes expected;
    };
    const size_t full = sizeof(ENGINE_SETUP_VARIABLE);
    const Case cases[] = {
        {resized(full - 1), Join({resized(full - 1), AsBytes(uint8_t{0})})},
        {resized(full + 1), resized(full + 1)},
        {resized(64 << 10), resized(64 << 10)},
    };
    const Bytes saved = ExportStoredVariables();
    // The board's own attributes, and those that an operating system leaves.
    for (const uint32_t attributes : {VARIABLE_STORED_BOOT, VARIABLE_STORED_RUNTIME}) {
        for (const Case& test : cases) {
            SCOPED_TRACE(testing::Message() << test.stored.size() << " bytes, attributes " << attributes);
            ImportStoredVariables(saved);
            StoreVariable(ENGINE_SETUP_VARIABLE_NAME, ENGINE_SETUP_VARIABLE_GUID, test.stored, attributes);
            const bool restored = test.expected.size() == sizeof(ENGINE_SETUP_VARIABLE);
            for (const bool firstBoot : {true, false}) {
                RunOneBoot([&] {
                    bool askedForPassword = false;
                    ASSERT_TRUE(StartNotingThePrompt(askedForPassword));
                    Machine machine(board::HandOverToSetupDriver);
                    if (!firstBoot && restored) {
                        ASSERT_TRUE(machine.RunUntil([] { return ScreenShows("Enter Password"); }, 10s));
                        for (const char16_t character : std::u16string_view(u"abc\r")) {
                            host::PressCharacter(character);
                            ASSERT_TRUE(machine.RunUntil([] { return QueuedKeyCount() == 0; }));
                        }
                    }
                    EXPECT_TRUE(machine.RunToEnd()) << ScreenText();
                    EXPECT_EQ(machine.Reset(), EfiResetCold) << "the option does not boot";
                    EXPECT_EQ(askedForPassword, !firstBoot && restored);
                });
                EXPECT_EQ(StoredVariable(ENGINE_SETUP_VARIABLE_NAME, ENGINE_SETUP_VARIABLE_GUID), test.expected);
            }
        }
    }
}

} // namespace
} // namespace host
