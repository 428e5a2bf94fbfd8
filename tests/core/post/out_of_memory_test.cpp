#include "board/console/console_control.h"
#include "board/console/key_code_input.h"
#include "core/startup/driver_entry.h"
#include "platform/protocols/boot_logo.h"
#include "tests/host/memory.h"
#include "tests/support/legacy_bios_double.h"
#include "tests/support/test_images.h"

namespace host {
namespace {

// The parameter is the quiet-boot mode.
class OutOfMemory : public PostTest, public testing::WithParamInterface<QUIET_BOOT_MODE> {};

TEST_P(OutOfMemory, AnyOneFailureEndsInAnErrorABootOrSetupAndChangesNoSetting) {
    StoreVariable(LEGACY_DEV_ORDER_NAME, LEGACY_DEV_ORDER_GUID, MakeLegacyGroup(BBS_HARD_DISK, {2, 1}));
    InstallLegacyBiosDouble();
    AddOption(1);
    AddOptionWithPath(2, LegacyOptionPath(BBS_HARD_DISK));
    StoreBootOrder({2, 1});
    StoreQuietBoot(GetParam());
    for (const EFI_GUID& logo : {DEFAULT_LOGO_FILE_GUID, TEXT_SCREEN_LOGO_FILE_GUID}) {
        BoardVolume().RemoveFile(logo);
        BoardVolume().AddSection(logo, EFI_SECTION_RAW, TwoColorBmp(400, 4));
    }
    ConnectConsoles();
    board::InstallKeyCodeInput();
    board::InstallConsoleControl();
    onLoader = [](auto&) { ResetMachine(EfiResetCold); };
    const EFI_HANDLE image = LoadDriverImage();

    const auto bootWithFailure = [&](size_t nth) {
        FailAllocation(nth);
        Machine machine([image] {
            if (!EFI_ERROR(SetupDriverEntry(image, gST)))
                Services().RunPostFlow();
        });
        EXPECT_TRUE(machine.RunToEnd());
        return !AllocationFailurePending();
    };
    RunOneBoot([&] { bootWithFailure(SIZE_MAX / 2); });
    const Bytes settled = ExportStoredVariables();
    size_t nth = 0;
    for (; RunOneBoot(std::function<bool()>([&] { return bootWithFailure(nth); })); ++nth) {
        EXPECT_TRUE(ExportStoredVariables() == settled);
        ASSERT_FALSE(HasFailure()) << "allocation " << nth;
    }
    ASSERT_FALSE(HasFailure()) << "allocation " << nth;
    EXPECT_GT(nth, 50U);
}

INSTANTIATE_TEST_SUITE_P(Screens, OutOfMemory, testing::Values(QUIET_BOOT_OFF, QUIET_BOOT_SCALED_LOGO));

} // namespace
} // namespace host
