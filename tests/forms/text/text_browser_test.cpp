#include "forms/text/text_browser.h"

#include <deque>

#include "board/console/key_code_input.h"
#include "core/security/passwords.h"
#include "core/setup_data/setup_data.h"
#include "core/text/text_screen.h"
#include "core/util/events.h"
#include "forms/formsets/setup_tables.h"
#include "forms/ifr/ifr_fields.h"
#include "forms/text/browser/application_object.h"
#include "tests/forms/sample_fixture.h"
#include "tests/host/clock.h"
#include "tests/host/console.h"
#include "tests/host/hii.h"

using namespace host;
using testing::ElementsAre;

namespace {

// In a group of keys, these stand for the keys without a character.
constexpr char16_t SCAN_KEY_BASE = 0xE000;
constexpr char16_t DOWN = SCAN_KEY_BASE + SCAN_DOWN;
constexpr char16_t UP = SCAN_KEY_BASE + SCAN_UP;
constexpr char16_t ESC = SCAN_KEY_BASE + SCAN_ESC;

// The text-mode browser over the board's forms, driven by the loop that a caller of it would run.
class TextBrowser : public testing::Test {
protected:
    ~TextBrowser() override {
        CloseTextBrowser();
        CloseEventAndClear(m_watchdog);
    }

    void Open(ScreenSize size) {
        ConnectTextOutput();
        ConnectKeyboard();
        board::InstallKeyCodeInput();
        StartBoardAndDriver();
        EnterEngineSetup();
        gScreenColumns = size.width;
        gScreenRows = size.height;
        if (!gScreenBuffer)
            AllocateScreenBuffers();
        ApplySetupLayoutMetrics();
        FormatSetupTitleStrings();
        CreateTimerEvent(m_watchdog, FeedAWaitingLoop, this, TimerPeriodic, TIMER_SECOND, TPL_CALLBACK);
        gSetupApplication = CreateTextObject<ApplicationObject>();
        ASSERT_EQ(gSetupApplication->Initialize({}), EFI_SUCCESS);
        for (const SETUP_PAGE_RECORD* page : gPageTable) {
            if (page->PageId != TOP_PAGE_ID && page->ParentPageId == TOP_PAGE_ID &&
                !(page->Flags & PAGE_FLAG_NOT_IN_MENU) &&
                gSetupApplication->GoToPage(page->PageId, PageChange::FromMenu))
                break;
        }
        Type({});
    }

    // Types each group of keys once the browser waits for a key with none left, and gives the screen at each such
    // pause and at the end.
    std::vector<std::string> Type(const std::vector<std::u16string>& groups) {
        m_groups.assign(groups.begin(), groups.end());
        m_pauses.clear();
        ApplicationObject& application = *gSetupApplication;
        application.Draw();
        FlushScreen();
        while (QueuedKeyCount() > 0 || FeedNextGroup()) {
            if (application.Action().NextAction())
                application.HandleAction(application.Action());
            application.Draw();
            FlushScreen();
        }
        // The first pause is the screen before the first group.
        if (!m_pauses.empty())
            m_pauses.erase(m_pauses.begin());
        m_pauses.push_back(ScreenText());
        return m_pauses;
    }

    // Goes from the menu of pages to the processor's settings.
    void OpenCpuConfiguration() {
        Type({{DOWN, DOWN, DOWN, u'\r', DOWN, u'\r'}});
        ASSERT_EQ(FocusedPrompt(), "Virtualization");
    }

    // The page of the processor's settings, compared with a reference of its text.
    void ShowsAPageWholeAt(ScreenSize size, const std::string& reference);

    static std::string FocusedPrompt() {
        const ControlBase* control = gSetupApplication->CurrentPage()->ControlsFrame().CurrentControl();
        return control ? HiiText(control->Record().HiiHandle, control->Record().Prompt) : "";
    }

private:
    bool FeedNextGroup() {
        if (m_groups.empty())
            return false;
        m_pauses.push_back(ScreenText());
        for (const char16_t key : m_groups.front()) {
            if (key >= SCAN_KEY_BASE)
                PressKey(key - SCAN_KEY_BASE);
            else
                PressCharacter(key);
        }
        m_groups.pop_front();
        return true;
    }

    // A popup or an edit runs a loop of its own, which gets the next group here. One that waits for keys that the
    // test never gives would wait for ever.
    static void EFIAPI FeedAWaitingLoop(EFI_EVENT, void* context) {
        constexpr uint32_t LIMIT = 10;
        auto& self = *static_cast<TextBrowser*>(context);
        self.m_idleSeconds = QueuedKeyCount() > 0 || self.FeedNextGroup() ? 0 : self.m_idleSeconds + 1;
        if (self.m_idleSeconds == LIMIT)
            Fatal("the browser waits for more keys than the test gives:\n" + ScreenText());
    }

    std::deque<std::u16string> m_groups;
    std::vector<std::string> m_pauses;
    uint32_t m_idleSeconds = 0;
    EFI_EVENT m_watchdog = nullptr;
};

testing::AssertionResult MatchesTextReference(const std::string& name, const std::string& screen) {
    const std::filesystem::path path = SourcePath("tests/references/" + name + ".txt");
    if (std::getenv("RENEW_REFERENCES")) {
        WriteHostFile(path, {reinterpret_cast<const uint8_t*>(screen.data()), screen.size()});
        return testing::AssertionSuccess();
    }
    const Bytes reference = ReadHostFile(path);
    if (std::string(reference.begin(), reference.end()) == screen)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the screen differs from " << path << ":\n" << screen;
}

uint8_t AttributeOf(std::string_view text) {
    return CellOf(text).attribute;
}

} // namespace

void TextBrowser::ShowsAPageWholeAt(ScreenSize size, const std::string& reference) {
    Open(size);
    OpenCpuConfiguration();
    EXPECT_TRUE(MatchesTextReference(reference, ScreenText()));
    EXPECT_NE(AttributeOf("Virtualization"), AttributeOf("No-Execute Protection")) << "no focus is shown";
    EXPECT_NE(AttributeOf("IOMMU"), AttributeOf("No-Execute Protection")) << "a greyed row looks usable";
}

TEST_F(TextBrowser, APageDrawsWholeOnTheWideScreen) {
    ShowsAPageWholeAt({100, 31}, "text_browser_100x31");
}

TEST_F(TextBrowser, APageDrawsWholeOnTheNarrowScreen) {
    ShowsAPageWholeAt({80, 24}, "text_browser_80x24");
}

TEST_F(TextBrowser, TheBoardsPagesAreWalkedAndEditedByKeysAlone) {
    Open({100, 31});
    OpenCpuConfiguration();
    Type({{DOWN}});
    EXPECT_EQ(FocusedPrompt(), "Simultaneous Multithreading") << "the greyed row took the focus";
    Type({{UP, u'\r'}, {DOWN, u'\r'}, {DOWN}});
    EXPECT_EQ(ValueOf("Virtualization"), 1);
    EXPECT_EQ(FocusedPrompt(), "IOMMU");

    Type({{DOWN, DOWN, DOWN, DOWN, DOWN, u'\r'}, {DOWN, DOWN, u'\r'}});
    EXPECT_EQ(FocusedPrompt(), "Idle States");
    EXPECT_EQ(ValueOf("Idle States"), 2);
    EXPECT_FALSE(ScreenShows("Deepest Idle State"));
    Type({{DOWN}});
    EXPECT_EQ(FocusedPrompt(), "Stream Prefetcher");

    Type({{ESC}});
    EXPECT_EQ(FocusedPrompt(), "CPU Configuration");
    EXPECT_TRUE(ScreenShows("Trusted Computing"));

    // To the passwords of the main page.
    Type({{ESC, UP, UP, u'\r'}, {UP, u'\r'}, {DOWN}});
    ASSERT_EQ(FocusedPrompt(), "User Password");
    Type({{u'\r'}, {u"secret\r"}, {u"secret\r"}});
    const SETUP_CONTROL_RECORD& password = ControlNamed("User Password");
    const size_t width = GetValueWidth(password.Opcode);
    Bytes cached(width);
    GetCachedValue(password.VariableIndex, GetVarStoreOffset(password), width, cached.data());
    const PoolString encoded = EncodePasswordCopy(u"secret", width);
    EXPECT_EQ(cached, ToBytes({reinterpret_cast<const uint8_t*>(encoded.get()), width}));

    Type({{ESC, UP}});
    ASSERT_EQ(FocusedPrompt(), "System Time");
    Type({{u"11\r"}});
    EFI_TIME time{};
    gRT->GetTime(&time, nullptr);
    EXPECT_EQ(time.Hour, 11);
    EXPECT_TRUE(ScreenShows("[11:30:"));
}

TEST_F(TextBrowser, ADriversQuestionsOfEveryKindAreEditedByKeys) {
    StoreSampleValues();
    FormsDriver driver(sample_forms::SAMPLE_PACKAGE_LIST);
    driver.namedValues = {{"ID", "00AB"}, {"Label", "00410042"}};
    Open({100, 31});
    ASSERT_TRUE(gSetupApplication->GoToPage(PageTitled("Kinds").PageId, PageChange::ByReference));
    driver.calls.clear();
    VariableWrites().clear();

    Type({{u"5\r"}});
    EXPECT_EQ(ValueOf("Identifier"), 5);
    Type({{DOWN, u'\r'}, {u"Hi\r"}});
    EXPECT_EQ(CachedBytes(u"Label"), ToBytes(BytesOfElements(std::u16string_view(u"ABHi\0\0\0\0", 8))));
    EXPECT_THAT(driver.calls, ElementsAre("CHANGING 10 = ABHi", "CHANGED 10 = ABHi"));
    Type({{DOWN, u'+'}});
    EXPECT_EQ(ValueOf("Wide"), 48) << "a step of 16";
    Type({{DOWN, DOWN, DOWN, u'\r'}, {DOWN, u'+', u'\r'}});
    EXPECT_EQ(FocusedPrompt(), "Order");
    EXPECT_EQ(ToBytes(ByteSpan(CachedBytes(u"SampleOther")).subspan(offsetof(sample_forms::OtherVariable, Order), 6)),
              Bytes({2, 0, 1, 0, 0, 0}));
    Type({std::u16string{DOWN} + u"12\r"});
    EXPECT_EQ(ReadAt<sample_forms::OtherVariable>(CachedBytes(u"SampleOther"))->Date[2], 12) << "the month";
    EXPECT_TRUE(ScreenShows("[Thursday 12/00/0000]"));
    EXPECT_THAT(VariableWrites(), testing::IsEmpty()) << "an edit reached storage before a save";
}

TEST_F(TextBrowser, InputOutOfRangeIsExplainedAndTheOldValueStays) {
    StoreSampleValues();
    Bytes other(sizeof(sample_forms::OtherVariable));
    other[offsetof(sample_forms::OtherVariable, Wide)] = 64;
    StoreVariable(u"SampleOther", SAMPLE_GUID, other);
    FormsDriver driver(sample_forms::SAMPLE_PACKAGE_LIST);
    driver.namedValues = {{"ID", "00AB"}, {"Label", "00410042"}};
    Open({80, 24});
    ASSERT_TRUE(gSetupApplication->GoToPage(PageTitled("Kinds").PageId, PageChange::ByReference));
    Type({{DOWN, DOWN}});
    ASSERT_EQ(FocusedPrompt(), "Wide");
    const std::vector screens = Type({{u"5\r"}, {u'\r'}});
    EXPECT_THAT(screens[0], testing::HasSubstr("Invalid Input Range"));
    EXPECT_FALSE(ScreenShows("Invalid Input Range"));
    EXPECT_EQ(ValueOf("Wide"), 64);
    EXPECT_TRUE(ScreenShows("Wide                    64"));
}

TEST_F(TextBrowser, APasswordTooShortOrNotConfirmedIsRefusedAndNothingChanges) {
    Open({80, 24});
    Type({{DOWN, u'\r'}, {UP, u'\r'}, {DOWN}});
    ASSERT_EQ(FocusedPrompt(), "User Password");
    const SETUP_CONTROL_RECORD& password = ControlNamed("User Password");
    const auto cached = [&] {
        Bytes value(GetValueWidth(password.Opcode));
        GetCachedValue(password.VariableIndex, GetVarStoreOffset(password), value.size(), value.data());
        return value;
    };
    const Bytes before = cached();

    const std::pair<std::vector<std::u16string>, const char*> cases[] = {
        {{u"\r", u"ab\r", u"\r"}, "Invalid Input Range"},
        {{u"\r", u"secret\r", u"secrets\r", u"\r"}, "Invalid Password"},
    };
    for (const auto& [keys, message] : cases) {
        const std::vector screens = Type(keys);
        EXPECT_THAT(screens[screens.size() - 2], testing::HasSubstr(message));
        EXPECT_FALSE(ScreenShows(message));
        EXPECT_EQ(cached(), before) << message;
    }
}

TEST_F(TextBrowser, AStepToADateThatTheClockRefusesTakesTheNearestDateThatItAccepts) {
    Open({100, 31});
    ASSERT_TRUE(gSetupApplication->GoToPage(PageTitled("Main").PageId, PageChange::FromMenu));
    for (int rows = 0; rows < 20 && FocusedPrompt() != "System Date"; ++rows)
        Type({{DOWN}});
    ASSERT_EQ(FocusedPrompt(), "System Date");

    struct Case {
        EFI_TIME clock;
        std::u16string keys;
        EFI_TIME expected;
    };
    // The last two step the year, which the clock takes only from 1900 to 9999.
    const Case cases[] = {
        {{2026, 1, 31}, u"+", {2026, 2, 1}},  {{2026, 3, 31}, u"-", {2026, 2, 28}},
        {{2024, 3, 31}, u"-", {2024, 2, 29}}, {{9999, 12, 31}, u"\t\t+", {9999, 12, 1}},
        {{1900, 3, 31}, u"-", {1900, 3, 28}},
    };
    for (const Case& step : cases) {
        SetRealTimeClock(step.clock);
        Type({step.keys});
        EFI_TIME time{};
        gRT->GetTime(&time, nullptr);
        EXPECT_EQ(std::tuple(time.Year, time.Month, time.Day),
                  std::tuple(step.expected.Year, step.expected.Month, step.expected.Day))
            << step.clock.Year << "-" << int(step.clock.Month) << "-" << int(step.clock.Day);
    }
}
