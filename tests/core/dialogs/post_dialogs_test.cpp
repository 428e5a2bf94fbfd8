#include "core/post/post_state.h"
#include "core/text/key_map.h"
#include "forms/text/action_object.h"
#include "tests/host/hii.h"
#include "tests/support/post_fixture.h"

namespace host {
namespace {

constexpr EFI_INPUT_KEY ENTER{0, CHAR_CARRIAGE_RETURN};
constexpr EFI_INPUT_KEY ESCAPE{SCAN_ESC, 0};
constexpr EFI_INPUT_KEY UP{SCAN_UP, 0};
constexpr EFI_INPUT_KEY DOWN{SCAN_DOWN, 0};
constexpr EFI_INPUT_KEY RIGHT{SCAN_RIGHT, 0};

constexpr EFI_INPUT_KEY Character(char16_t character) {
    return {0, character};
}

// A dialog that waits for keys, and the status that it ends with.
class Dialog {
public:
    explicit Dialog(std::function<EFI_STATUS()> show) : m_machine([this, show] { m_status = show(); }) {
        m_machine.RunFor(100ms);
    }

    // Each key is taken before the next is sent: the dialogs drop keys that wait behind the one they read.
    Dialog& Press(const std::vector<EFI_INPUT_KEY>& keys) {
        for (const EFI_INPUT_KEY& key : keys) {
            QueueKey({key, {EFI_SHIFT_STATE_VALID, 0}});
            EXPECT_TRUE(m_machine.RunUntil([] { return QueuedKeyCount() == 0; }));
        }
        m_machine.RunFor(100ms);
        return *this;
    }

    bool IsOpen() const { return !m_machine.Returned(); }

    EFI_STATUS Status() {
        EXPECT_TRUE(m_machine.RunToEnd(1s));
        return m_status;
    }

private:
    EFI_STATUS m_status = EFI_NOT_STARTED;
    Machine m_machine;
};

class PostDialogs : public PostTest {
protected:
    // Menus are for the POST flow and later.
    PostDialogs() {
        ShowPostScreen();
        gPostState = POST_STATE_POST_FLOW;
    }

    const EFI_HII_HANDLE strings = PublishPackageList(MakePackageList("4C1A6E0B-2D37-4F89-9B1E-7A3C5D2E8F60"_guid, {},
                                                                      {{TITLE, u"Passwords"},
                                                                       {DIGITS, u"Code"},
                                                                       {MASKED, u"Secret"},
                                                                       {FIRST, u"First"},
                                                                       {GREY, u"Grey"},
                                                                       {LAST, u"Last"},
                                                                       {HIDDEN, u"Hidden"}}));

    static constexpr EFI_STRING_ID TITLE = 2, DIGITS = 3, MASKED = 4, FIRST = 5, GREY = 6, LAST = 7, HIDDEN = 8;
};

// No console of this system reports a pointer, but an action object may be handed one.
TEST(ActionCodes, APointerActionIsCodedByItsClickKind) {
    const std::pair<uint32_t, ActionCode> cases[] = {
        {MOUSE_CLICK_RIGHT, ACTION_ESCAPE}, {MOUSE_CLICK_LEFT, ACTION_CLICK},      {MOUSE_CLICK_DOUBLE, ACTION_SELECT},
        {MOUSE_CLICK_DRAG, ACTION_DRAG},    {MOUSE_CLICK_RELEASE, ACTION_RELEASE}, {3, ACTION_NONE}};
    for (const auto& [kind, code] : cases) {
        ActionObject action;
        action.SetMouse({.Row = 4, .Column = 7, .ClickKind = kind});
        ASSERT_TRUE(action.IsMouse());
        EXPECT_EQ(action.Code(), code) << kind;
        EXPECT_EQ(action.Mouse().Column, 7U);
    }
    EXPECT_EQ(MapMouseToAction(nullptr), ACTION_NONE);
}

TEST_F(PostDialogs, TicksThatPassWhileADialogIsBusyComeAsOneActionBeforeTheNextKey) {
    ActionObject action;
    PressCharacter(u'x');
    AdvanceClock(350ms);
    ASSERT_EQ(action.GetAction(), EFI_SUCCESS);
    EXPECT_TRUE(action.IsTimer());
    EXPECT_EQ(action.Ticks(), 3U);
    EXPECT_EQ(action.GetAction(), EFI_SUCCESS);
    EXPECT_EQ(QueuedKeyCount(), 1U);

    ASSERT_TRUE(action.NextAction());
    EXPECT_EQ(action.Key().UnicodeChar, u'x');
    action.ClearAction();
    EXPECT_EQ(action.GetAction(), EFI_UNSUPPORTED);
}

TEST_F(PostDialogs, AYesNoBoxAnswersByTheButtonAndEscapeCountsAsTheSecond) {
    const std::pair<std::vector<EFI_INPUT_KEY>, uint8_t> cases[] = {{{ENTER}, 0}, {{RIGHT, ENTER}, 1}, {{ESCAPE}, 1}};
    for (const auto& [keys, expected] : cases) {
        uint8_t result = POST_MSGBOX_NO_CHOICE;
        Dialog box([&] { return Services().ShowPostMessageBox(u"Clear", u"Clear the settings?", 3, &result); });
        box.Press(keys);
        EXPECT_EQ(box.Status(), EFI_SUCCESS);
        EXPECT_EQ(result, expected) << "after " << keys.size() << " keys";
    }
}

TEST_F(PostDialogs, AnExtendedBoxEndsOnAListedKeyAndAlwaysHasAButtonRow) {
    constexpr POST_KEY_ENTRY EITHER_SHIFT_F10{SCAN_F10, 0,
                                              EFI_SHIFT_STATE_VALID | EFI_LEFT_SHIFT_PRESSED | EFI_RIGHT_SHIFT_PRESSED};
    const EFI_STRING_ID labels[5] = {};
    uint8_t result = 7;
    POST_KEY_ENTRY key{};
    const auto show = [&](uint8_t type, uint16_t labelCount, uint16_t keyCount) {
        return Services().ShowPostMessageBoxEx(u"Update", u"Flash the new firmware?", nullptr, 0, type, labels,
                                               labelCount, &EITHER_SHIFT_F10, keyCount, &result, &key);
    };
    EXPECT_EQ(show(POST_MSGBOX_CUSTOM, 5, 0), EFI_UNSUPPORTED);

    Dialog box([&] { return show(POST_MSGBOX_CUSTOM, 0, 1); });
    EXPECT_TRUE(ScreenShows("Ok"));
    QueueKey({{SCAN_F10, 0}, {EFI_SHIFT_STATE_VALID | EFI_RIGHT_SHIFT_PRESSED, 0}});
    EXPECT_EQ(box.Status(), EFI_SUCCESS);
    EXPECT_EQ(result, 7);
    EXPECT_EQ(key, (POST_KEY_ENTRY{SCAN_F10, 0, EFI_SHIFT_STATE_VALID | EFI_RIGHT_SHIFT_PRESSED}));
}

TEST_F(PostDialogs, AProgressBoxFillsItsBarAndReportsOnlyAKeyThatCame) {
    const auto blocks = [] {
        const std::string text = ScreenText();
        size_t count = 0;
        for (size_t at = text.find("\u2588"); at != std::string::npos; at = text.find("\u2588", at + 1))
            ++count;
        return count;
    };
    void* box = nullptr;
    POST_KEY_ENTRY key{SCAN_F1, 0, 0};
    ASSERT_EQ(Services().ShowPostProgressBox(POST_PROGRESS_CREATE, u"Flash", u"Erasing", nullptr, 0, &box, nullptr),
              EFI_SUCCESS);
    EXPECT_TRUE(ScreenShows("\u25000%\u2500"));
    EXPECT_EQ(blocks(), 0U);

    EXPECT_EQ(Services().ShowPostProgressBox(POST_PROGRESS_UPDATE, nullptr, u"Writing", nullptr, 100, &box, &key),
              EFI_SUCCESS);
    EXPECT_TRUE(ScreenShows("Writing"));
    EXPECT_TRUE(ScreenShows("100%"));
    EXPECT_EQ(blocks(), 11U) << ScreenText();
    EXPECT_EQ(key, (POST_KEY_ENTRY{SCAN_F1, 0, 0}));

    PressKey(SCAN_ESC);
    Services().ShowPostProgressBox(POST_PROGRESS_UPDATE, nullptr, nullptr, nullptr, 50, &box, &key);
    EXPECT_EQ(key.ScanCode, SCAN_ESC);
    EXPECT_EQ(Services().ShowPostProgressBox(POST_PROGRESS_CLOSE, nullptr, nullptr, nullptr, 0, &box, nullptr),
              EFI_SUCCESS);
    EXPECT_EQ(box, nullptr);
    EXPECT_FALSE(ScreenShows("Writing"));
}

TEST_F(PostDialogs, AnInformationBoxGoesAfterItsTimeOrWhenTheNextComes) {
    EFI_EVENT timer = nullptr;
    ASSERT_EQ(Services().ShowPostInfoBox(u"USB", u"Scanning the ports", 3, &timer), EFI_SUCCESS);
    EXPECT_NE(timer, nullptr);
    EXPECT_TRUE(ScreenShows("Scanning the ports"));
    AdvanceClock(3100ms);
    EXPECT_FALSE(ScreenShows("Scanning the ports"));

    Services().ShowPostInfoBox(u"USB", u"Scanning the ports", 3, nullptr);
    Services().ShowPostInfoBox(u"Disks", u"Waiting for the drives", 0, nullptr);
    EXPECT_FALSE(ScreenShows("Scanning the ports"));
    AdvanceClock(5s);
    EXPECT_TRUE(ScreenShows("Waiting for the drives"));
}

TEST_F(PostDialogs, AnInputBoxFiltersItsFieldsMasksTheSecondAndKeepsTheTextsOnEscape) {
    std::u16string code(5, u'\0');
    std::u16string secret(5, u'\0');
    POST_INPUT_ITEM items[] = {{DIGITS, 4, POST_INPUT_DIGITS, 0, code.data()},
                               {MASKED, 4, POST_INPUT_ANY, 1, secret.data()}};
    const auto show = [&] { return Services().ShowPostInputBox(strings, TITLE, items, 2, nullptr); };
    {
        Dialog box(show);
        box.Press({Character('1'), Character('a'), Character('2'), ENTER, Character('x'), Character('y')});
        EXPECT_TRUE(ScreenShows("[12"));
        EXPECT_TRUE(ScreenShows("[**"));
        EXPECT_FALSE(ScreenShows("xy"));
        box.Press({ENTER});
        EXPECT_EQ(box.Status(), EFI_SUCCESS);
    }
    EXPECT_EQ(std::u16string(code.c_str()), u"12");
    EXPECT_EQ(std::u16string(secret.c_str()), u"xy");

    Dialog box(show);
    box.Press({Character('3'), DOWN, Character('z'), ESCAPE});
    EXPECT_EQ(box.Status(), EFI_ABORTED);
    EXPECT_EQ(std::u16string(code.c_str()), u"12");
    EXPECT_EQ(std::u16string(secret.c_str()), u"xy");
}

TEST_F(PostDialogs, AMenuSkipsWhatCannotBeChosenWrapsAndAnswersHiddenItemsByTheirKeys) {
    std::vector<POST_MENU_ITEM> items{{.TextId = FIRST},
                                      {.TextId = GREY, .Kind = POST_MENU_GRAYED},
                                      {.TextId = POST_MENU_TEXT_SEPARATOR},
                                      {.TextId = LAST},
                                      {.TextId = HIDDEN, .HotKey = {SCAN_F5, 0, 0}, .Kind = POST_MENU_HIDDEN}};
    uint16_t selection = 0;
    const auto show = [&] {
        return Services().ShowPostMenu(strings, TITLE, 0, items.data(), static_cast<uint16_t>(items.size()),
                                       &selection);
    };
    const std::pair<std::vector<EFI_INPUT_KEY>, uint16_t> cases[] = {
        {{DOWN, ENTER}, 3}, {{DOWN, DOWN, ENTER}, 0}, {{UP, ENTER}, 3}, {{EFI_INPUT_KEY{SCAN_F5, 0}}, 4}};
    for (const auto& [keys, expected] : cases) {
        selection = 0;
        Dialog menu(show);
        EXPECT_TRUE(ScreenShows("Grey"));
        EXPECT_FALSE(ScreenShows("Hidden"));
        menu.Press(keys);
        EXPECT_EQ(menu.Status(), EFI_SUCCESS);
        EXPECT_EQ(selection, expected) << "after " << keys.size() << " keys";
    }

    items.push_back({.TextId = POST_MENU_TEXT_NOT_SHOWN, .HotKey = {SCAN_F9, 0, 0}, .Kind = POST_MENU_ABORT_KEY});
    Dialog menu(show);
    menu.Press({ESCAPE});
    EXPECT_TRUE(menu.IsOpen());
    menu.Press({EFI_INPUT_KEY{SCAN_F9, 0}});
    EXPECT_EQ(menu.Status(), EFI_ABORTED);
}

TEST_F(PostDialogs, ALongMenuScrollsWithItsSelection) {
    constexpr EFI_STRING_ID DEVICES_TITLE = 1000;
    constexpr uint16_t DEVICE_COUNT = 30;
    std::map<EFI_STRING_ID, std::u16string> texts{{DEVICES_TITLE, u"Boot Devices"}};
    std::vector<POST_MENU_ITEM> items;
    for (uint16_t device = 0; device < DEVICE_COUNT; ++device) {
        texts[static_cast<EFI_STRING_ID>(device + 2)] = ToUtf16("Device " + std::to_string(device));
        items.push_back({.TextId = static_cast<EFI_STRING_ID>(device + 2)});
    }
    const EFI_HII_HANDLE devices =
        PublishPackageList(MakePackageList("6E2B0C41-93D5-4A7F-B8E6-1F0A4C7D3E52"_guid, {}, texts));
    uint16_t selection = 0;
    Dialog menu(
        [&] { return Services().ShowPostMenu(devices, DEVICES_TITLE, 0, items.data(), DEVICE_COUNT, &selection); });
    EXPECT_TRUE(ScreenShows("Device 18"));
    EXPECT_FALSE(ScreenShows("Device 19"));
    menu.Press(std::vector<EFI_INPUT_KEY>(19, DOWN));
    EXPECT_FALSE(ScreenShows("Device 0 "));
    EXPECT_TRUE(ScreenShows("Device 19"));
    menu.Press({ENTER});
    EXPECT_EQ(menu.Status(), EFI_SUCCESS);
    EXPECT_EQ(selection, 19);
}

TEST_F(PostDialogs, AMenuStartsOnItsFirstItemWhenTheSelectionCannotBeChosen) {
    POST_MENU_ITEM items[] = {{.TextId = GREY, .Kind = POST_MENU_GRAYED}, {.TextId = FIRST}, {.TextId = LAST}};
    for (const uint16_t start : {0, 7}) {
        uint16_t selection = start;
        Dialog menu([&] { return Services().ShowPostMenu(strings, TITLE, 0, items, 3, &selection); });
        menu.Press({ENTER});
        EXPECT_EQ(menu.Status(), EFI_SUCCESS);
        EXPECT_EQ(selection, 1) << "from " << start;
    }
}

} // namespace
} // namespace host
