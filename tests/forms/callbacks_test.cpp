/*
 * Drives question callbacks between the setup engine and a scripted forms driver, which records
 * its calls and may answer, rewrite values or call back into the browser. The tests compare the
 * order of the calls with the cached value at each point, and check what is cached, routed or
 * stored afterwards. Most set the driver's handler first and then change a question; the password
 * test starts the built-in forms instead and follows one typed password through saves, defaults
 * and a second entry into setup.
 */
#include "forms/controls/callbacks.h"

#include "core/security/passwords.h"
#include "core/startup/driver_entry.h"
#include "core/strings/hii_strings.h"
#include "core/variables/default_caches.h"
#include "forms/formsets/form_strings.h"
#include "forms/storage/config_strings.h"
#include "forms/storage/config_text.h"
#include "forms/storage/save.h"
#include "tests/forms/built_in_forms_data.h"
#include "tests/forms/sample_fixture.h"
#include "tests/host/hii.h"

using namespace host;
using testing::ElementsAre;
using testing::IsEmpty;
using Callbacks = SampleTest;

namespace {

EFI_STATUS CallBrowser(size_t& size, char16_t* text, bool retrieve, const char16_t* variable = nullptr) {
    auto* browser = LocateProtocol<EFI_FORM_BROWSER2_PROTOCOL>();
    // GUID and name go together. Without a variable both are null, and the browser takes the
    // storage of the question whose callback is running.
    return browser->BrowserCallback(browser, &size, text, retrieve, variable ? &SAMPLE_GUID : nullptr, variable);
}

std::string ReadThroughBrowser(const char16_t* variable = nullptr) {
    char16_t text[200]{};
    size_t size = sizeof(text);
    EXPECT_EQ(CallBrowser(size, text, true, variable), EFI_SUCCESS);
    return ToUtf8(text);
}

// The text is taken by value because the browser wants a buffer that it may write to.
EFI_STATUS WriteThroughBrowser(std::u16string text, const char16_t* variable = nullptr) {
    size_t size = 0;
    return CallBrowser(size, text.data(), false, variable);
}

} // namespace

TEST_F(Callbacks, ChangingSeesTheOldValueAndChangedTheNew) {
    Change("Mode", 0);
    driver.calls.clear();
    std::vector<std::string> seen;
    driver.onCall = [&](FormsDriver::Call&) {
        seen.push_back(ReadThroughBrowser());
        return EFI_SUCCESS;
    };
    EXPECT_EQ(Change("Mode", 1), EFI_SUCCESS);
    EXPECT_THAT(driver.calls, ElementsAre("CHANGING 7 = 1", "CHANGED 7 = 1"));
    // VALUE is one hexadecimal number with the highest offset in front: the bytes 01 02 03 00 read
    // as 00030201, and Mode, at offset 3, is the leading pair.
    EXPECT_THAT(seen, ElementsAre("OFFSET=0&WIDTH=4&VALUE=00030201", "OFFSET=0&WIDTH=4&VALUE=01030201"));
    EXPECT_THAT(driver.routed, IsEmpty());
}

// A driver that does not handle CHANGING, as many handle only CHANGED, lets the change through.
TEST_F(Callbacks, AnyErrorButUnsupportedOrNotFoundRefusesAChange) {
    // An ordinary error brings back the 4 and ends the change. EFI_NOT_FOUND also ends it without
    // CHANGED and is returned, but the new value stays. EFI_UNSUPPORTED goes on to CHANGED and
    // success.
    struct Case {
        EFI_STATUS answer;
        EFI_STATUS result;
        uint64_t kept;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {EFI_ACCESS_DENIED, EFI_ACCESS_DENIED, 4, {"CHANGING 7 = 1"}},
        {EFI_INVALID_PARAMETER, EFI_INVALID_PARAMETER, 4, {"CHANGING 7 = 1"}},
        {EFI_NOT_FOUND, EFI_NOT_FOUND, 1, {"CHANGING 7 = 1"}},
        {EFI_UNSUPPORTED, EFI_SUCCESS, 1, {"CHANGING 7 = 1", "CHANGED 7 = 1"}},
    };
    for (const Case& test : cases) {
        // The handler of the case before could refuse the way back to 4, so it is taken off first.
        driver.onCall = nullptr;
        Change("Mode", 4);
        driver.calls.clear();
        driver.onCall = [&test](FormsDriver::Call& call) {
            return call.action == EFI_BROWSER_ACTION_CHANGING ? test.answer : EFI_SUCCESS;
        };
        EXPECT_EQ(Change("Mode", 1), test.result) << test.answer;
        EXPECT_EQ(ValueOf("Mode"), test.kept) << test.answer;
        EXPECT_EQ(driver.calls, test.calls);
    }
}

TEST_F(Callbacks, ADriverMayRewriteANumberOrAText) {
    EFI_STRING_ID typed = 0;
    driver.onCall = [&](FormsDriver::Call& call) {
        // A text is rewritten under the string id that the engine handed out; the id is kept to
        // check later that its text is gone.
        if (call.type == EFI_IFR_TYPE_STRING)
            SetStringAllLanguages(driver.Handle(), typed = call.value.string, u"far too long");
        else
            call.value.u8 = 9;
        return EFI_SUCCESS;
    };
    Change("Mode", 1);
    Change("Label", u'Z');
    EXPECT_THAT(driver.calls,
                ElementsAre("CHANGING 7 = 1", "CHANGED 7 = 9", "CHANGING 10 = Z", "CHANGED 10 = far too long"));
    EXPECT_EQ(ValueOf("Mode"), 9);
    // The field holds 8 characters, so the 12 of the new text are cut in the cache, although
    // CHANGED was given all of them.
    EXPECT_EQ(CachedBytes(u"Label"), ToBytes(BytesOfElements(std::u16string_view(u"far too "))));
    EXPECT_EQ(HiiText(driver.Handle(), typed), "") << "typed text stays in the database";
}

TEST_F(Callbacks, OpeningAndClosingTheFormsChangesNoValue) {
    driver.onCall = [](FormsDriver::Call&) { return EFI_SUCCESS; };
    EnterEngineSetup();
    EXPECT_EQ(CachedBytes(u"SampleBytes"), Bytes({1, 2, 3, 4}));
    ShutdownSetupEngine(EFI_SUCCESS);
    // The spaces around the 7 keep a number such as 17 from matching.
    std::erase_if(driver.calls, [](const std::string& call) { return call.find(" 7 ") == std::string::npos; });
    EXPECT_THAT(driver.calls, ElementsAre("FORM_OPEN 7 = 0", "RETRIEVE 7 = 4", "FORM_CLOSE 7 = 4"));
}

TEST_F(Callbacks, TheBrowserServesTheCacheToADriverThatItCalls) {
    size_t size = 0;
    EXPECT_EQ(CallBrowser(size, nullptr, true), EFI_UNSUPPORTED);

    driver.onCall = [&](FormsDriver::Call&) {
        // Without a buffer the browser gives the size needed: 31 characters and the terminator, 2
        // bytes each, make the 64 checked below.
        EXPECT_EQ(CallBrowser(size, nullptr, true), EFI_BUFFER_TOO_SMALL);
        EXPECT_EQ(ReadThroughBrowser(), "OFFSET=0&WIDTH=4&VALUE=04030201");
        EXPECT_EQ(WriteThroughBrowser(u"OFFSET=2&WIDTH=1&VALUE=FF"), EFI_SUCCESS);
        // The second block covers offsets 3 and 4 of a 4-byte variable. The whole text is refused,
        // so the valid first block is not applied either and byte 0 keeps its 1.
        EXPECT_EQ(WriteThroughBrowser(u"OFFSET=0&WIDTH=1&VALUE=EE&OFFSET=3&WIDTH=2&VALUE=0"), EFI_INVALID_PARAMETER);
        EXPECT_EQ(WriteThroughBrowser(u"VALUE=EE"), EFI_NOT_FOUND);
        EXPECT_EQ(WriteThroughBrowser(u"OFFSET=0&WIDTH=1&VALUE=06", u"SampleOther"), EFI_SUCCESS);
        EXPECT_EQ(WriteThroughBrowser(u"OFFSET=0&WIDTH=1&VALUE=06", u"SampleDirect"), EFI_NOT_FOUND);
        return EFI_SUCCESS;
    };
    InvokeQuestionCallback(ControlNamed("Mode"), 7, CALLBACK_ACTION_RETRIEVE);
    EXPECT_EQ(size, 64);
    EXPECT_EQ(CachedBytes(u"SampleBytes"), Bytes({1, 2, 0xFF, 4}));
    EXPECT_EQ(ValueOf("In the middle"), 6);
    EXPECT_THAT(VariableWrites(), IsEmpty());

    for (const auto& [prompt, status] :
         {std::pair("At the bottom", EFI_INVALID_PARAMETER), {"Label", EFI_UNSUPPORTED}}) {
        // Starting from success, which neither case expects, makes the test fail if the callback
        // is never made.
        EFI_STATUS answered = EFI_SUCCESS;
        driver.onCall = [&](FormsDriver::Call&) {
            answered = CallBrowser(size, nullptr, true);
            return EFI_SUCCESS;
        };
        // Calls before this one may have left a size behind, and the query without a buffer has to
        // start from 0.
        size = 0;
        Change(prompt, 1);
        EXPECT_EQ(answered, status) << prompt;
    }
}

TEST_F(Callbacks, ARefreshGroupReloadsItsQuestionAndReportsAChange) {
    // Assembling the tables anew leaves no event of the old ones behind.
    EnterEngineSetup();
    driver.calls.clear();
    // This goes to storage behind the cache's back, so the new 6 is seen only once the event makes
    // the question reload.
    StoreVariable(u"SampleDirect", SAMPLE_GUID, {0, 6, 0, 0, 0});
    SignalEventGroup("1F2E3D4C-5B6A-4978-8695-A4B3C2D1E0F1"_guid);
    // Exactly one pair of calls is expected; an event left from the earlier tables could add a
    // second.
    EXPECT_THAT(driver.calls, ElementsAre("CHANGING 9 = 6", "CHANGED 9 = 6"));
}

TEST_F(Callbacks, AnActionRoutesItsConfigurationIfItHasOne) {
    ConfigText configuration;
    configuration.AppendHeader(*gVariableTable[VariableNamed(u"SampleBytes")]);
    // The header names the variable and this part one byte of it, in hexadecimal, so bytes 0, 2
    // and 3 must survive the routing.
    configuration.Append(u"&OFFSET=1&WIDTH=1&VALUE=77");
    SetStringAllLanguages(driver.Handle(), sample_forms::SampleFormset::STRING_ACTION_CONFIG,
                          configuration.View().data());
    EXPECT_EQ(RouteActionConfig(ControlNamed("Plain action")), EFI_SUCCESS);
    EXPECT_THAT(driver.routed, IsEmpty());
    EXPECT_EQ(RouteActionConfig(ControlNamed("Configured action")), EFI_SUCCESS);
    EXPECT_EQ(StoredVariable(u"SampleBytes"), Bytes({1, 0x77, 3, 4}));
}

TEST(PasswordCallbacks, OnlyTypedTextIsEncoded) {
    constexpr size_t SIZE = sizeof(ENGINE_SETUP_VARIABLE::AdministratorPassword);
    const auto encoded = [](const char16_t* text) {
        // ToBytes copies while the temporary that owns the encoded text is still alive; it is
        // released at the end of this statement.
        return ToBytes({reinterpret_cast<uint8_t*>(EncodePasswordCopy(text, SIZE).get()), SIZE});
    };
    const auto storedPassword = [] { return ToBytes(ByteSpan(*StoredVariable(u"QOBRVSSetup")).subspan(SIZE, SIZE)); };
    FormsDriver driver(built_in_forms::FIRST_PACKAGE_LIST);
    driver.onCall = [](FormsDriver::Call&) { return EFI_SUCCESS; };
    ASSERT_EQ(StartDriver(built_in_forms::SETUP_DATA), EFI_SUCCESS);
    EnterEngineSetup();

    const SETUP_CONTROL_RECORD& password = ControlNamed("Password");
    SaveValueBeforeCallback(&password);
    // The typed text is handed over before the callback, since CHANGED passes it to the driver and
    // the save encodes it.
    SaveStringBeforeCallback(&password, u"secret");
    InvokeQuestionCallback(password, password.QuestionId, CALLBACK_ACTION_CHANGE);
    EXPECT_EQ(driver.calls.back(), "CHANGED 20 = secret");
    ASSERT_EQ(SaveChanges(), EFI_SUCCESS);
    EXPECT_EQ(storedPassword(), encoded(u"secret"));

    driver.onCall = nullptr;
    // After the first save the cache no longer holds typed text. The defaults and another save
    // must neither encode the password again nor bring back an earlier one.
    LoadDefaults(gStdDefaultsCache, nullptr);
    ASSERT_EQ(SaveChanges(), EFI_SUCCESS);
    EXPECT_EQ(storedPassword(), encoded(u"secret")) << "loading the defaults brought the old password back";

    driver.onCall = [](FormsDriver::Call&) { return EFI_SUCCESS; };
    // The second entry works with the password as stored, already encoded, and saving it once more
    // must leave it unchanged.
    ShutdownSetupEngine(EFI_SUCCESS);
    EnterEngineSetup();
    LoadDefaults(gStdDefaultsCache, nullptr);
    ASSERT_EQ(SaveChanges(), EFI_SUCCESS);
    EXPECT_EQ(storedPassword(), encoded(u"secret"));
}
