#include "board/console/console_control.h"
#include "core/post/key_input.h"
#include "core/post/languages.h"
#include "core/post/post_keys.h"
#include "core/post/post_state.h"
#include "core/strings/hii_strings.h"
#include "core/text/post_message_window.h"
#include "core/text/text_colors.h"
#include "core/text/text_drawing.h"
#include "core/text/text_screen.h"
#include "resources/strings/text_mode.h"
#include "tests/host/hii.h"
#include "tests/support/post_fixture.h"

namespace host {
namespace {

using testing::ElementsAre;

using PostServices = PostTest;

TEST_F(PostServices, ThePostScreenWaitsForTheLastConsole) {
    StoreQuietBoot(QUIET_BOOT_OFF);
    ASSERT_EQ(StartDriver(), EFI_SUCCESS);
    EXPECT_EQ(Services().PrintPostLine(u"too early"), EFI_NOT_READY);
    board::InstallConsoleControl();
    ConnectTextOutput();
    EXPECT_EQ(gPostState, POST_STATE_INITIAL);

    ConnectGraphics();
    EXPECT_EQ(gPostState, POST_STATE_TEXT_SCREEN);
    EXPECT_EQ(std::pair(gScreenColumns, gScreenRows), std::pair(size_t{80}, size_t{25}));
    EXPECT_FALSE(gKeyPollingStarted);

    ConnectKeyboard();
    EXPECT_TRUE(gKeyPollingStarted);
    EXPECT_NE(gST->ConsoleInHandle, gST->ConsoleOutHandle);
}

TEST_F(PostServices, AMachineWithoutConsolesStillBoots) {
    AddOption(1);
    ASSERT_EQ(StartDriver(), EFI_SUCCESS);
    Machine([] { Services().RunPostFlow(); }).RunToEnd();
    EXPECT_THAT(trail, ElementsAre("1", "setup"));
    EXPECT_TRUE(gKeyPollingStarted);
}

TEST_F(PostServices, MessagesGoToTheCursorInTheChosenColor) {
    ShowPostScreen();
    EXPECT_EQ(Services().ShowPostTextScreen(), EFI_SUCCESS);
    EXPECT_EQ(Services().ShowPostTextScreen(), EFI_UNSUPPORTED);
    EXPECT_EQ(Services().SetPostCursor(3, 9), EFI_SUCCESS);
    EXPECT_EQ(Services().SetPostCursor(100, 0), EFI_UNSUPPORTED);
    Services().SetPostAttribute(0x1E);
    EXPECT_EQ(Services().PrintPostText(u"lost", 0), EFI_UNSUPPORTED);
    Services().PrintPostText(u"USB: ", POST_TEXT_MODE_INLINE);
    Services().PrintPostLine(u"1 keyboard");
    EXPECT_EQ(ScreenRow(9), "   USB: 1 keyboard");
    EXPECT_EQ(CellOf("USB").attribute, 0x1E);

    size_t column = 0;
    size_t row = 0;
    Services().GetPostCursor(&column, &row);
    EXPECT_EQ(std::pair(column, row), std::pair(size_t{0}, size_t{10}));

    // An escape at the end of a row, and one that would straddle it, colour the text on the next.
    Services().SetPostAttribute(TEXT_LIGHT_GRAY);
    for (const size_t dots : {70, 71}) {
        Services().PrintPostLine((std::u16string(dots, u'.') + u"\x1B[1;33;40mF8\x1B[0;37;40m menu").c_str());
        EXPECT_EQ(ScreenRow(row), std::string(dots, '.'));
        EXPECT_EQ(ScreenRow(row + 1), "F8 menu");
        EXPECT_EQ(CellAt(0, row + 1).attribute, TEXT_YELLOW);
        EXPECT_EQ(CellAt(3, row + 1).attribute, TEXT_LIGHT_GRAY);
        row += 2;
    }
    Services().PrintPostLine(u"\x1B[1;33;40mF8\r\nnext");
    EXPECT_EQ(CellOf("next").attribute, TEXT_LIGHT_GRAY) << "a new line starts in the message's colour";
}

TEST_F(PostServices, TextInAnotherColourAfterAWideGlyphStartsTwoColumnsOn) {
    StoreQuietBoot(QUIET_BOOT_OFF);
    ShowPostScreen();
    // The test console, like the stock one, moves its cursor by one column for a wide glyph.
    constexpr size_t row = 5;
    WriteScreenString(0, row, u"語", TEXT_WHITE);
    WriteScreenString(2, row, u"OK", TEXT_YELLOW);
    MarkScreenRowsDirty(row, row);
    FlushScreen();
    EXPECT_EQ(CellAt(0, row).character, u'語');
    EXPECT_EQ(CellAt(2, row).character, u'O');
    EXPECT_EQ(CellAt(2, row).attribute, TEXT_YELLOW);
}

TEST_F(PostServices, MessagesBelowTheWindowScrollItUp) {
    ShowPostScreen();
    ASSERT_EQ(Services().ShowPostTextScreen(), EFI_SUCCESS);
    const size_t last = std::min(gPostMessageWindow.bottomRow, gScreenRows - 1);
    Services().SetPostCursor(0, last - 1);
    for (const char16_t* line : {u"first", u"second", u"third"})
        Services().PrintPostLine(line);
    EXPECT_EQ(ScreenRow(last - 2), "first");
    EXPECT_EQ(ScreenRow(last - 1), "second");
    EXPECT_EQ(ScreenRow(last), "third");
}

TEST_F(PostServices, CallsThatComeTooEarlyOrLackAnArgumentAreRefused) {
    ShowPostScreen();
    POST_SCREEN_SERVICES_PROTOCOL& services = Services();
    EXPECT_EQ(services.GetPostAttribute(nullptr), EFI_INVALID_PARAMETER);
    services.SetPostAttribute(0x1F);
    uint8_t attribute = 0;
    EXPECT_EQ(services.GetPostAttribute(&attribute), EFI_SUCCESS);
    EXPECT_EQ(attribute, 0x1F);
    size_t column = 0;
    EXPECT_EQ(services.GetPostCursor(&column, nullptr), EFI_INVALID_PARAMETER);
    EXPECT_EQ(services.PrintPostLine(nullptr), EFI_INVALID_PARAMETER);
    EXPECT_EQ(services.StartPostProgressBar(0, 0, 100, 10, 0), EFI_INVALID_PARAMETER);
    EXPECT_EQ(services.StepPostProgressBar(), EFI_UNSUPPORTED);

    POST_MENU_ITEM item{.TextId = STRING_BOOT_POPUP_ENTER_SETUP};
    uint16_t selection = 0;
    gPostState = POST_STATE_QUIET_LOGO;
    EXPECT_EQ(services.ShowPostMenu(nullptr, 0, 0, &item, 1, &selection), EFI_NOT_READY)
        << "a menu before the POST flow";

    auto* bgrt = LocateProtocol<BGRT_INVALIDATE_PROTOCOL>();
    ASSERT_NE(bgrt, nullptr);
    EXPECT_EQ(bgrt->InvalidateBootLogoTable(), EFI_SUCCESS);
}

TEST_F(PostServices, AnOverrideTakesTheBoxesAndMayOwnTheState) {
    static POST_ENGINE_FLAGS* flags = nullptr;
    static POST_SCREEN_OVERRIDE_PROTOCOL override{
        .ShowMessageBox =
            [](const char16_t*, const char16_t*, uint8_t type, uint8_t* result) EFIAPI {
                *result = type;
                return EFI_TIMEOUT;
            },
        .StartProgressBar = [](size_t, size_t, size_t, size_t, size_t) EFIAPI { return EFI_ABORTED; },
        .QueryPostState = [](uint64_t first, uint64_t, uint64_t, uint64_t) EFIAPI { return POST_STATE{first}; },
        .SetImage = [](EFI_HANDLE, void*) EFIAPI {},
        .SetEngineValue =
            [](POST_ENGINE_VALUE index, BOOLEAN, void* first, void*) EFIAPI {
                if (index == POST_ENGINE_VALUE_FLAGS)
                    flags = static_cast<POST_ENGINE_FLAGS*>(first);
                return EFI_SUCCESS;
            }};
    ShowPostScreen();
    InstallProtocolOnNewHandle(&override);
    uint8_t result = 0;
    EXPECT_EQ(Services().ShowPostMessageBox(u"Title", u"Text", 2, &result), EFI_TIMEOUT);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(Services().StartPostProgressBar(0, 0, 10, 10, 1), EFI_ABORTED);

    EXPECT_EQ(Services().QueryPostState(POST_STATE_BOOTING, 0, 0, 0), POST_STATE_QUIET_LOGO);
    flags->OverrideOwnsPostState = true;
    EXPECT_EQ(Services().QueryPostState(POST_STATE_BOOTING, 0, 0, 0), POST_STATE_BOOTING);
}

TEST_F(PostServices, TheLanguageListFallsBackStepByStep) {
    const auto codes = [] {
        LoadLanguageList();
        std::vector<std::string> list;
        for (const LANGUAGE_ENTRY& language : Languages())
            list.emplace_back(language.asciiCode);
        return list;
    };
    ShowPostScreen();
    EXPECT_THAT(codes(), ElementsAre("en-US"));
    StoreGlobal(u"PlatformLang", ToBytes(AsBytes("fr-FR")));
    EXPECT_THAT(codes(), ElementsAre("fr-FR"));
    StoreGlobal(u"PlatformLangCodes", ToBytes(AsBytes("en-US;;de-DE;")));
    ASSERT_THAT(codes(), ElementsAre("en-US", "de-DE"));
    EXPECT_EQ(HiiText(gEngineHiiHandle, Languages()[1].nameId), "Deutsch");
}

TEST(KeyCodes, TakingAKeyDropsThoseBehindItUpToAPartialReport) {
    static std::vector<KEY_CODE_RECORD> waiting{{0, u'a'}, {0, u'a'}, {0, 0, 0, EFI_KEY_STATE_EXPOSED}, {0, u'b'}};
    KEY_CODE_INPUT_PROTOCOL input{.ReadKey = [](KEY_CODE_INPUT_PROTOCOL*, KEY_CODE_RECORD* key) EFIAPI {
        if (waiting.empty())
            return EFI_NOT_READY;
        *key = waiting.front();
        waiting.erase(waiting.begin());
        return EFI_SUCCESS;
    }};
    std::u16string taken;
    for (KEY_CODE_RECORD key{}; !EFI_ERROR(TakeKeyCode(input, key));)
        taken += key.UnicodeChar;
    EXPECT_EQ(taken, u"ab");
}

} // namespace
} // namespace host
