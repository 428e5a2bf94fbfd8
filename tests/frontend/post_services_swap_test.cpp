#include "core/post/post_state.h"
#include "platform/protocol.h"
#include "platform/protocols/post_screen_services.h"
#include "platform/protocols/post_signals.h"
#include "tests/host/firmware.h"
#include "tests/support/setup_fixture.h"

namespace host {
namespace {

using PostServicesSwap = SetupTest;

EFI_STATUS EFIAPI OtherDriversInfoBox(const char16_t*, const char16_t*, size_t, EFI_EVENT*) {
    return EFI_SUCCESS;
}

// While setup runs, a driver's boxes are graphical; afterwards they are the text-mode ones again, and what another
// driver changed of the other members meanwhile stays.
TEST_F(PostServicesSwap, OnlyTheGraphicalMembersArePutBack) {
    PowerOn();
    ASSERT_TRUE(GetMachine().RunUntil([] { return gPostState == POST_STATE_POST_FLOW; }));
    auto& services = *LocateProtocol<POST_SCREEN_SERVICES_PROTOCOL>();
    const POST_SCREEN_SERVICES_PROTOCOL textMode = services;
    std::optional<POST_SCREEN_SERVICES_PROTOCOL> afterSetup;
    OnProtocolInstall(SETUP_LEFT_SIGNAL_GUID, [&] { afterSetup.emplace(services); });
    host::PressKey(SCAN_DELETE);
    ASSERT_TRUE(GetMachine().RunUntil([] { return gPostState == POST_STATE_SETUP_RUNNING; }));
    Settle();
    EXPECT_NE(services.ShowPostMessageBox, textMode.ShowPostMessageBox);
    EXPECT_NE(services.ShowPostMenu, textMode.ShowPostMenu);
    services.ShowPostInfoBox = OtherDriversInfoBox;

    PressKey(SCAN_ESC);
    ASSERT_TRUE(Shows("Quit without saving?"));
    Click("Ok");
    ASSERT_TRUE(afterSetup.has_value());
    EXPECT_EQ(afterSetup->ShowPostMessageBox, textMode.ShowPostMessageBox);
    EXPECT_EQ(afterSetup->ShowPostMenu, textMode.ShowPostMenu);
    EXPECT_EQ(afterSetup->StartPostProgressBar, textMode.StartPostProgressBar);
    EXPECT_EQ(afterSetup->StepPostProgressBar, textMode.StepPostProgressBar);
    EXPECT_EQ(afterSetup->ShowPostProgressBox, textMode.ShowPostProgressBox);
    EXPECT_EQ(afterSetup->ShowPostInfoBox, OtherDriversInfoBox);
    services.ShowPostInfoBox = textMode.ShowPostInfoBox;
}

} // namespace
} // namespace host
