#include "board/console/consoles.h"

#include "board/console/key_code_input.h"
#include "core/post/key_input.h"
#include "tests/support/post_fixture.h"

namespace host {
namespace {

using BoardConsoles = PostTest;

TEST_F(BoardConsoles, TheNativeModeComesFirstAndTheOthersStillWork) {
    ConnectTextOutput();
    const EFI_HANDLE device = ConnectGraphics({{640, 480}, {1024, 600}, {1024, 768}});
    board::ConnectConsoles();
    EXPECT_EQ(FrameSize(), (ScreenSize{1024, 768}));
    EXPECT_EQ(gST->ConOut->Mode->Mode, 2);

    auto* graphics = LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
    EXPECT_EQ(graphics->Mode->Mode, 0U);
    EXPECT_EQ(graphics->SetMode(graphics, 2), EFI_SUCCESS);
    EXPECT_EQ(FrameSize(), (ScreenSize{640, 480}));
    EXPECT_EQ(graphics->Mode->Mode, 2U);

    const auto* edid = HandleProtocol<EFI_EDID_ACTIVE_PROTOCOL>(device);
    EXPECT_EQ(Sum8({edid->Edid, edid->SizeOfEdid}), 0);
    StartDriver();
    EXPECT_EQ(FrameSize(), (ScreenSize{1024, 768}));
}

TEST_F(BoardConsoles, QueuedKeysSurviveAReaderThatDropsTheRest) {
    ConnectKeyboard();
    board::InstallKeyCodeInput();
    board::InjectKey({0, u'a'});
    EXPECT_EQ(gBS->CheckEvent(FindKeyCodeInput()->WaitForKey), EFI_SUCCESS);
    PressCharacter(u'b');
    PressCharacter(u'c');
    std::u16string taken;
    for (KEY_CODE_RECORD key{}; !EFI_ERROR(TakeKeyCode(*FindKeyCodeInput(), key));)
        taken += key.UnicodeChar;
    EXPECT_EQ(taken, u"abc");
    EXPECT_EQ(board::CountTypedKeys(), 2U);
}

} // namespace
} // namespace host
