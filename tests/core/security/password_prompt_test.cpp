#include <sstream>

#include "board/console/console_control.h"
#include "board/console/key_code_input.h"
#include "board/pointer/pointer_device.h"
#include "core/security/passwords.h"
#include "core/strings/hii_strings.h"
#include "platform/protocols/post_codes.h"
#include "resources/strings/post.h"
#include "resources/strings/text_mode.h"
#include "tests/host/hii.h"
#include "tests/host/reports.h"
#include "tests/support/post_fixture.h"

namespace host {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr char PROMPT[] = "Enter Password";
constexpr char SETUP_SHOWN[] = "Setup: ready";

class PasswordPrompt : public PostTest {
protected:
    PasswordPrompt() { AddOption(1); }

    // Plain and upper-cased, as the setup stores them; an empty text is no password.
    static void StorePasswords(std::u16string_view user, std::u16string_view administrator) {
        ENGINE_SETUP_VARIABLE variable{};
        user.copy(variable.UserPassword, SETUP_PASSWORD_LENGTH);
        administrator.copy(variable.AdministratorPassword, SETUP_PASSWORD_LENGTH);
        variable.QuietBootMode = QUIET_BOOT_OFF;
        StoreVariable(ENGINE_SETUP_VARIABLE_NAME, ENGINE_SETUP_VARIABLE_GUID, ToBytes(AsBytes(variable)));
    }

    bool WaitForPrompt() {
        return PowerOn().RunUntil([] { return ScreenShows(PROMPT); });
    }

    // Key by key, as a person types: each entry resets the keyboard and drops what waits.
    void Enter(std::string_view text) {
        for (const char character : text) {
            PressCharacter(character);
            PowerOn().RunFor(100ms);
        }
    }

    // What the field's row and the one below it show apart from the box's frame, blanks and the typed stars.
    static std::string TextBesideTheField() {
        std::vector<std::string> rows;
        std::istringstream text(ScreenText());
        for (std::string row; std::getline(text, row);)
            rows.push_back(row);
        const auto field = std::find_if(rows.begin(), rows.end(),
                                        [](const std::string& row) { return row.find('*') != std::string::npos; });
        std::u16string beside;
        for (auto row = field; row != rows.end() && row < field + 2; ++row) {
            for (const char16_t character : ToUtf16(*row)) {
                const bool isFrame = character >= u'\u2500' && character <= u'\u257F';
                if (character != u' ' && character != u'*' && !isFrame)
                    beside += character;
            }
        }
        return ToUtf8(beside);
    }

    static std::optional<uint8_t> SystemAccess() {
        const auto value = StoredVariable(u"SystemAccess", SYSTEM_ACCESS_VARIABLE_GUID);
        return value && value->size() == 1 ? std::optional(value->at(0)) : std::nullopt;
    }
};

// A loader that returns would be started again and again: a user may not go to setup instead.
TEST_F(PasswordPrompt, TheUserPasswordBootsButNeverOpensSetupAndTheAdministratorsDoes) {
    StorePasswords(u"ABC", u"XYZ");
    StoreTimeout(3);
    onLoader = [](auto&) { ResetMachine(EfiResetCold); };
    RunOneBoot([&] {
        ASSERT_TRUE(WaitForPrompt());
        Enter("abc");
        EXPECT_TRUE(ScreenShows("***"));
        EXPECT_FALSE(ScreenShows("****"));
        Enter("\r");
        EXPECT_EQ(SystemAccess(), 1);
        PressKey(SCAN_DELETE);
        EXPECT_THAT(RunToEnd(), ElementsAre("1"));
    });
    RunOneBoot([&] {
        ASSERT_TRUE(WaitForPrompt());
        Enter("xyz\r");
        EXPECT_EQ(SystemAccess(), 0);
        PressKey(SCAN_DELETE);
        EXPECT_THAT(RunToEnd(), ElementsAre("setup"));
    });
}

TEST_F(PasswordPrompt, EitherStoredFormIsAcceptedInAnyCase) {
    const auto encoded = [](std::u16string_view text) {
        std::u16string field(SETUP_PASSWORD_LENGTH, u'\0');
        text.copy(field.data(), field.size());
        EncodePassword(field.data(), field.size() * sizeof(char16_t));
        return field;
    };
    const struct {
        std::u16string user;
        std::u16string administrator;
        std::string typed;
        uint8_t isUser;
    } cases[] = {
        {u"ABC", u"", "abc", 0}, // a lone user password cannot lock the owner out of setup
        {encoded(u"ABC"), u"XYZ", "aBc", 1},
        {u"ABC", encoded(u"ABC"), "abc", 0},
    };
    onLoader = [](auto&) { ResetMachine(EfiResetCold); };
    for (const auto& each : cases) {
        RunOneBoot([&] {
            StorePasswords(each.user, each.administrator);
            ASSERT_TRUE(WaitForPrompt());
            Enter(each.typed + "\r");
            EXPECT_EQ(SystemAccess(), each.isUser) << each.typed;
        });
    }
}

TEST_F(PasswordPrompt, ThreeWrongEntriesLockTheMachine) {
    StorePasswords(u"ABC", u"XYZ");
    ASSERT_TRUE(WaitForPrompt());
    PressKey(SCAN_ESC);
    PowerOn().RunFor(1s);
    Enter("abd\r\rabd\r\r");
    EXPECT_THAT(ErrorCodes(), IsEmpty()) << "Esc costs no try";
    Enter("abd\r");
    EXPECT_THAT(ErrorCodes(), ElementsAre(POST_ERROR_INVALID_PASSWORD));
    EXPECT_FALSE(PowerOn().RunToEnd(60s));
    EXPECT_THAT(trail, IsEmpty());
}

// The box says what to do after a wrong entry, and the keys typed then are the next entry, from its first one.
TEST_F(PasswordPrompt, AfterAWrongEntryTheRightOneIsTypedOnlyOnce) {
    StorePasswords(u"ABC", u"XYZ");
    ASSERT_TRUE(WaitForPrompt());
    Enter("abd\r");
    EXPECT_TRUE(ScreenShows("Invalid Password"));
    EXPECT_TRUE(ScreenShows("Type the password again"));
    Enter("a");
    EXPECT_TRUE(ScreenShows("*")) << ScreenText();
    EXPECT_FALSE(ScreenShows("Type the password again"));
    Enter("bc\r");
    EXPECT_EQ(SystemAccess(), 1);
}

// The message is wider than the field in some languages; nothing of it, nor of the hint, stays beside the next entry.
TEST_F(PasswordPrompt, TheNextEntryShowsNothingOfTheMessageInAnyLanguage) {
    for (const std::string language :
         {"en-US", "fr-FR", "zh-cht", "chs", "ja-JP", "de-DE", "es-ES", "ru-RU", "ko-KR"}) {
        RunOneBoot([&] {
            SCOPED_TRACE(language);
            Bytes code(language.begin(), language.end());
            code.push_back(0);
            StoreGlobal(u"PlatformLang", code);
            StorePasswords(u"ABC", u"XYZ");
            const auto shows = [&](EFI_STRING_ID id) {
                return gEngineHiiHandle != nullptr && ScreenShows(HiiText(gEngineHiiHandle, id, language.c_str()));
            };
            ASSERT_TRUE(PowerOn().RunUntil([&] { return shows(STRING_ENTER_PASSWORD); }));
            Enter("abd\r");
            ASSERT_TRUE(shows(STRING_INVALID_PASSWORD)) << ScreenText();
            Enter("a");
            EXPECT_EQ(TextBesideTheField(), "") << ScreenText();
        });
    }
}

// Each way to setup or to a boot waits behind the prompt, and takes its course once the password is given.
TEST_F(PasswordPrompt, NoRoadGetsPastThePrompt) {
    enum class Consoles { BeforeTheFlow, AfterIt };
    enum class Prompt { AtPowerOn, AtSetupEntry };
    struct Road {
        const char* name;
        std::function<void()> prepare;
        std::string first;
        Consoles consoles = Consoles::BeforeTheFlow;
        Prompt prompt = Prompt::AtPowerOn;
    };
    const auto storeHotKey = [] {
        constexpr uint32_t ONE_KEY_WITH_ALT = 1U << 30 | 1U << 10;
        StoreGlobal(u"Key0000", Join({AsBytes(ONE_KEY_WITH_ALT), AsBytes(Crc32(*StoredVariable(u"Boot0002"))),
                                      BytesOf({2, SCAN_F11, 0})}));
        QueueKey({{SCAN_F11, 0}, {EFI_SHIFT_STATE_VALID | EFI_RIGHT_ALT_PRESSED, 0}});
    };
    const auto sendForm = [] {
        size_t size = 0;
        gHiiDatabase->ListPackageLists(gHiiDatabase, EFI_HII_PACKAGE_FORMS, nullptr, &size, nullptr);
        std::vector<EFI_HII_HANDLE> handles(size / sizeof(EFI_HII_HANDLE));
        gHiiDatabase->ListPackageLists(gHiiDatabase, EFI_HII_PACKAGE_FORMS, nullptr, &size, handles.data());
        auto* browser = LocateProtocol<EFI_FORM_BROWSER2_PROTOCOL>();
        browser->SendForm(browser, handles.data(), handles.size(), nullptr, 0, nullptr, nullptr);
    };
    const Road roads[] = {
        {"setup key", [] { PressKey(SCAN_DELETE); }, "setup"},
        {"boot menu key", [] { PressKey(SCAN_F8); }, "boot menu"},
        {"hot key", storeHotKey, "2"},
        {"BootNext", [] { StoreGlobal(u"BootNext", BytesOf({2})); }, "2"},
        {"boot flow", [] { StoreBootFlow(BOOT_FLOW_BOOT_TO_SETUP); }, "setup"},
        {"late consoles", [] {}, "1", Consoles::AfterIt},
        {"SendForm from a loader",
         [&] {
             board::InstallPointerDevice();
             onLoader = [&](auto&) { sendForm(); };
         },
         "setup", Consoles::BeforeTheFlow, Prompt::AtSetupEntry},
    };
    AddOption(2);
    StoreTimeout(3);
    for (const Road& road : roads) {
        RunOneBoot([&] {
            SCOPED_TRACE(road.name);
            const bool atSetup = road.prompt == Prompt::AtSetupEntry;
            StorePasswords(atSetup ? u"" : u"ABC", u"XYZ");
            road.prepare();
            Machine machine([&] {
                if (road.consoles == Consoles::BeforeTheFlow) {
                    ShowPostScreen();
                } else if (EFI_ERROR(StartDriver())) {
                    Fatal("the driver did not start");
                }
                flowResult = Services().RunPostFlow();
            });
            if (road.consoles == Consoles::AfterIt) {
                machine.RunFor(2s);
                ConnectConsoles();
                board::InstallKeyCodeInput();
                board::InstallConsoleControl();
            }
            ASSERT_TRUE(machine.RunUntil([] { return ScreenShows(PROMPT); })) << ScreenText();
            machine.RunFor(20s);
            EXPECT_EQ(trail, std::vector<std::string>(atSetup ? 1 : 0, "1"));
            for (const char character : std::string_view("xyz\r"))
                PressCharacter(character);
            const auto arrived = [&] {
                return trail.size() > size_t{atSetup} || DebugLog().find(SETUP_SHOWN) != std::string::npos;
            };
            ASSERT_TRUE(machine.RunUntil(arrived));
            EXPECT_EQ(trail.size() > size_t{atSetup} ? trail[atSetup] : "setup", road.first);
        });
    }
}

} // namespace
} // namespace host
