/*
 * Types into the edit boxes, the text area and the date and time editors, and checks the shown
 * text, the text being edited and the values reported. AddField builds a field, loads its limits
 * and value and focuses it, so a test can start typing at once. Typed text stays within the field
 * until Enter or the loss of focus commits it. Tests of the caret and colours read the drawn
 * pixels instead, after Settle has brought the screen up to date.
 */
#include "gui/app/compositor.h"
#include "gui/image/image_cache.h"
#include "gui/widgets/date_editor.h"
#include "gui/widgets/edit_box.h"
#include "gui/widgets/text_area.h"
#include "gui/widgets/time_editor.h"
#include "tests/support/widget_fixture.h"

namespace host {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class EditTest : public WidgetTest {
protected:
    template <typename T = CEditBox>
    T& AddField(TypedData data, DisplayStyle style, TypedValue value, const Properties& more = {}) {
        // The extra properties come last so that a test can replace the common ones, as the text
        // area does with its height of 400.
        auto& field = Add<T>(Page(), Bounds(0, 0, 300, 30) + Properties{{PROP_FOCUSABLE, 1}} + more);
        Refresh(field, std::move(data), style, std::move(value));
        // Fields added in a loop lie on top of each other, so the focus, not the position, decides
        // which one gets the keys.
        Focus(field);
        return field;
    }

    void Retype(const CEditBox& field, std::u16string_view text) {
        // The length is read before the first backspace is typed, so exactly the old text is
        // deleted. The field must have the focus.
        Type(std::u16string(field.GetEditText().size(), u'\b'));
        Type(text);
    }
};

TEST_F(EditTest, NumbersAreFilteredSteppedAndAligned) {
    struct Case {
        DisplayStyle style;
        NumberRange range;
        int64_t start;
        std::u16string keys;
        int64_t stored;
    };
    // The cast extends the sign to 64 bits: -128 becomes 0xFFFFFFFFFFFFFF80.
    const auto negative = [](int64_t value) { return static_cast<uint64_t>(value); };
    // A typed number is brought onto the steps counted from the minimum: 37 becomes 5 + 3 * 10 =
    // 35. Characters that do not fit the format are dropped, such as x and G. Stepping stops at
    // the bounds instead of wrapping: 0 stays 0 under minus, and -40 goes to -100 and no further.
    // The long hex number is 2^53 + 1, which a double could not hold exactly. After a backspace,
    // minus is a sign and no longer a step.
    const Case cases[] = {
        {DISPLAY_STYLE_INT32, {5, 100, 10}, 5, u"\b3x7", 35},
        {DISPLAY_STYLE_UINT64, {0, UINT64_MAX, 1, NUMBER_FORMAT_HEX}, 0, u"\b20000000000001", 0x20000000000001},
        {DISPLAY_STYLE_UINT8, {0, 255, 1, NUMBER_FORMAT_HEX}, 0, u"\baG1", 0xA1},
        {DISPLAY_STYLE_UINT8, {0, 255, 1, NUMBER_FORMAT_UNSIGNED}, 0, u"--+", 1},
        {DISPLAY_STYLE_UINT64, {0, UINT64_MAX, 2, NUMBER_FORMAT_UNSIGNED}, -4, u"++", -2},
        {DISPLAY_STYLE_INT8, {negative(-128), 127, 1}, 0, u"\b7", 7},
        {DISPLAY_STYLE_INT8, {negative(-100), 0, 1}, 0, u"\b-42", -42},
        {DISPLAY_STYLE_INT8, {negative(-100), 0, 60}, -40, u"--", -100},
    };
    for (const Case& test : cases) {
        AddField(test.range, test.style, TypedValue::From(test.start));
        Type(test.keys + u"\r");
        // Exactly one report: neither the digits nor the steps report anything before Enter.
        EXPECT_THAT(TakeValues<int64_t>(), ElementsAre(test.stored));
    }
}

TEST_F(EditTest, CommitOnChangeReplacesTheTextAndCommitsWithTheFocus) {
    const CEditBox& field = AddField(NumberRange{0, 59, 1}, DISPLAY_STYLE_INT16, TypedValue::From(int16_t{42}),
                                     {{PROP_EDIT_COMMIT_ON_CHANGE, 1}});
    Type(u"7");
    EXPECT_EQ(field.GetTextElement().GetText(), u"7");
    Focus(Add<CPushButton>(Page(), {}));
    EXPECT_THAT(TakeValues<int64_t>(), ElementsAre(7));
}

// Its first key replaces the whole number, but the keys go into it from the moment it has the focus.
TEST_F(EditTest, AFieldWhoseFirstKeyReplacesItsNumberShowsTheCaretOnceFocused) {
    CEditBox& field = AddField(NumberRange{0, 59, 1}, DISPLAY_STYLE_INT16, TypedValue::From(int16_t{42}),
                               {{PROP_EDIT_COMMIT_ON_CHANGE, 1}, {PROP_TEXT_X, 10}});
    const Rect frame = field.GetView().GetScreenRect();
    // Leaves out 4 pixels on each side, so that the frame, whose colour may change with the focus,
    // is not taken for ink.
    const auto inkRight = [&] {
        Settle();
        const Rect area{frame.left + 4, frame.top + 4, frame.right - 4, frame.bottom - 4};
        return FindInk(area, ColorAt(area.right - 2, area.top + 2)).right;
    };
    const int32_t focused = inkRight();
    // The button lies at 100, outside the measured area, so only the caret can make the
    // difference.
    Focus(Add<CPushButton>(Page(), Bounds(0, 100, 50, 20)));
    EXPECT_GT(focused, inkRight()) << "the caret stands after the digits";
}

// While a text is typed, + and - are characters. On a field that is not being edited they commit, and tell so.
TEST_F(EditTest, TextsKeepToTheirLengthsAndPlusOrMinusCommitsOnlyWhenNothingIsTyped) {
    CEditBox& field = AddField(StringLimits{2, 5}, DISPLAY_STYLE_STRING, TypedValue::FromText(u"old"),
                               {{PROP_EDIT_COMMIT_ON_CHANGE, 1}});
    // Seven characters are typed, but the maximum is 5, so "a b c" is what Enter commits.
    Retype(field, u"a b c d\r");
    EXPECT_THAT(TakeReports(), ElementsAre(TypedValue::FromText(u"a b c")));
    Type(u"x-y+\r");
    EXPECT_THAT(TakeReports(), ElementsAre(TypedValue::FromText(u"x-y+")));

    std::vector<uint16_t> flags;
    // The flags are a global that describes the commit under way, so they are read inside the
    // callback.
    field.SetCallback([&](void*, WidgetEvent&) { flags.push_back(gEditCommitFlags); });
    Type(u"+-\r");
    EXPECT_THAT(flags, ElementsAre(EDIT_COMMIT_BY_PLUS, EDIT_COMMIT_BY_MINUS, 0));
}

// A text shorter than its minimum is refused, and the front end says why in a message box, which Enter closes.
TEST_F(EditTest, ATextShorterThanItsMinimumIsRefusedWithAMessage) {
    const CEditBox& field = AddField(StringLimits{2, 5}, DISPLAY_STYLE_STRING, TypedValue::FromText(u"old"));
    Retype(field, u"x");
    // The message box holds up the Enter that caused it, so the Enter that closes it has to be
    // queued beforehand.
    Later([this] { PressEnter(); });
    PressEnter();
    EXPECT_THAT(TakeReports(), IsEmpty());
    EXPECT_EQ(field.GetTextElement().GetText(), u"old");
}

TEST_F(EditTest, PasswordsAreMaskedAndTheOwnerVetsEachKey) {
    CEditBox& field = AddField(StringLimits{0, 20}, DISPLAY_STYLE_PASSWORD, TypedValue::FromText(u""));
    Type(u"a1+");
    EXPECT_EQ(field.GetTextElement().GetText(), u"***");
    Type(u"\b");
    PressKey(SCAN_NULL, u'\t', EFI_LEFT_SHIFT_PRESSED);
    EXPECT_EQ(field.GetTextElement().GetText(), u"**");

    // The owner sees each character before it is inserted and refuses it by replacing the event's
    // value. Here x is dropped, while the space and y join the "a1" left from before.
    field.SetCallback([](void*, WidgetEvent& event) {
        if (event.value.As<char16_t>() == u'x') {
            event.value = TypedValue::From(REJECTED_CHARACTER);
        }
    });
    Type(u" xy");
    EXPECT_EQ(field.GetEditText(), u"a1 y");
}

// The caret of an empty field stands where the first character will, not at the top of the field.
TEST_F(EditTest, TheCaretOfAnEmptyFieldStandsInsideItsFrameAsItDoesAfterText) {
    CEditBox& field =
        AddField(StringLimits{0, 20}, DISPLAY_STYLE_STRING, TypedValue::FromText(u""), {{PROP_TEXT_X, 10}});
    const Rect frame = field.GetView().GetScreenRect();
    const Rect inside{frame.left + 4, frame.top + 4, frame.right - 4, frame.bottom - 4};
    // The caret is the rightmost column of ink within the frame.
    const auto caret = [&] {
        Settle();
        const Color background = ColorAt(inside.right - 2, inside.top + 2);
        const Rect ink = FindInk(inside, background);
        // Searches just the last column again, so that the top and bottom are those of the caret
        // and not of the letter beside it.
        return FindInk(Rect{ink.right - 1, inside.top, ink.right, inside.bottom}, background);
    };
    const Rect empty = caret();
    Type(u"W");
    const Rect typed = caret();
    EXPECT_GT(typed.left, empty.left);
    EXPECT_GT(empty.top, inside.top) << "clear of the frame";
    EXPECT_EQ(empty.top, typed.top);
    EXPECT_EQ(empty.bottom, typed.bottom);
}

TEST_F(EditTest, EmptyBoxIsTranslucentAndAnswersThePointer) {
    auto& field = Add<CEditBox>(Page(), Bounds(0, 0, 100, 30) + Properties{{PROP_FOCUSABLE, 1}});
    Settle();
    EXPECT_TRUE(IsNearColor(ColorAt(50, 15), 0xFF333333, 1));

    MovePointer(50, 15);
    EXPECT_EQ(field.Frame().borderColor, 0xFF1CECFE);
    const SkBitmap* hand = CImageCache::GetInstance().GetByResource(GUI_IMAGE_SET_GUID, PICTURE_CURSOR_HAND);
    // Without this, a missing picture would equal a missing cursor image and the next check would
    // pass.
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(CScreenCompositor::GetInstance().GetCursorView()->GetImage(), hand);
}

TEST_F(EditTest, TextAreaEditsAtTheCaretAndWritesBackWhatFits) {
    std::u16string room = u"one\ntwo";
    // The value has room for ten characters, fewer than the limit of 40. The edited text grows to
    // 13, so writing back cuts " more" to " m".
    room.resize(10);
    auto& area = AddField<CTextArea>(StringLimits{0, 40}, DISPLAY_STYLE_STRING, TypedValue::FromText(room),
                                     {{PROP_HEIGHT, 400}});
    // Down and Right put the caret after the t of "two". The backspace removes it, T takes its
    // place, and Enter breaks the line instead of committing.
    PressKey(SCAN_DOWN);
    PressKey(SCAN_RIGHT);
    Type(u"\bT\r");
    PressKey(SCAN_NULL, u'\t', EFI_LEFT_SHIFT_PRESSED);
    EXPECT_EQ(area.GetEditText(), u"one\nT\nwo");

    Click(290, 390);
    Type(u" more");
    Focus(Add<CPushButton>(Page(), {}));
    EXPECT_EQ(area.GetValue().AsText(), u"one\nT\nwo m");

    // The caret stood at the end of the longer text and must be drawn back to the end of the new
    // one.
    area.SetValue(TypedValue::FromText(u"a"));
    EXPECT_EQ(area.GetCaret(), 1u);
}

TEST_F(EditTest, ArrowsInAnOverlongTextAreaChangeNothing) {
    const std::u16string text = u"1\n2\n3\n4\n5\n6\n7\n8\n9\n10";
    auto& area = AddField<CTextArea>(StringLimits{0, 40}, DISPLAY_STYLE_STRING, TypedValue::FromText(text));
    PressKey(SCAN_LEFT);
    PressKey(SCAN_RIGHT);
    EXPECT_EQ(area.GetEditText(), text);
    EXPECT_EQ(area.GetCaret(), 1u);
}

TEST_F(EditTest, DateFieldsWrapByTheCalendarAndSetReportsThem) {
    const EFI_TIME start = {.Year = 2000, .Month = 1, .Day = 31, .Hour = 7};
    auto& editor = AddField<CDateEditor>({}, DISPLAY_STYLE_DATE, TypedValue::From(start));
    // The fields run day, month, year. Raising the month to February leaves the day at 31; Up then
    // wraps it to 1, and Down wraps back to 29, the last day of February in the leap year 2000.
    // The hour is not edited and must survive.
    PressEnter();
    PressKey(SCAN_RIGHT);
    PressKey(SCAN_UP);
    PressKey(SCAN_LEFT);
    PressKey(SCAN_UP);
    EXPECT_EQ(editor.GetFieldText(0), u" 01 ") << "day 31 of February wraps too";
    PressKey(SCAN_DOWN);
    PressEnter();

    const auto reported = TakeValues<EFI_TIME>();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].Hour, 7);
    EXPECT_EQ(editor.GetTextElement().GetText(), u"02/29/2000");
    EXPECT_THAT(TakeValues<int32_t>(WIDGET_EVENT_TICK), ElementsAre(EDIT_MODE_ENTERED, EDIT_MODE_LEFT));
    EXPECT_TRUE(HasFocus(editor));
}

TEST_F(EditTest, DateArrowsFollowTheFieldThatTabFocused) {
    const EFI_TIME start = {.Year = 2000, .Month = 1, .Day = 31};
    auto& editor = AddField<CDateEditor>({}, DISPLAY_STYLE_DATE, TypedValue::From(start));
    PressEnter();
    Type(u"\t");
    // Tab has moved on to the month. Had the arrows kept a place of their own, Up would have
    // changed the day, and Right would not have reached the year.
    PressKey(SCAN_UP);
    EXPECT_EQ(editor.GetFieldText(0), u" 31 ");
    EXPECT_EQ(editor.GetFieldText(1), u" 02 ");
    PressKey(SCAN_RIGHT);
    PressKey(SCAN_DOWN);
    EXPECT_EQ(editor.GetFieldText(2), u"1999");
}

TEST_F(EditTest, TimePanelWorksByPointerAndClosesWithoutWriting) {
    const Properties panel = {
        {PROP_WIDTH, 180}, {PROP_AUTO_HEIGHT, 1}, {PROP_EDITOR_FIELD_WIDTH, 60}, {PROP_EDITOR_FIELD_HEIGHT, 30}};
    auto& editor = AddField<CTimeEditor>({}, DISPLAY_STYLE_TIME, TypedValue::From(EFI_TIME{.Minute = 59}), panel);
    PressEnter();
    // Fields are 60 wide and 30 high, so x picks the field and y the button: 75 lowers the hour
    // from 0 to 23, 15 raises the minute from 59 to 0. Neither carries into the other.
    Click(30, 75);
    Click(90, 15);
    EXPECT_EQ(editor.GetFieldText(0), u" 23 ");
    EXPECT_EQ(editor.GetFieldText(1), u" 00 ");

    Click(500, 500);
    EXPECT_FALSE(editor.IsOpen());
    EXPECT_THAT(TakeReports(), IsEmpty());

    PressEnter();
    // Unlike a click outside, this button does report, but with an empty value, and the time stays
    // as it was.
    Click(135, 105);
    EXPECT_THAT(TakeReports(), ElementsAre(TypedValue()));
    EXPECT_EQ(editor.GetTextElement().GetText(), u"00:59:00");
}

} // namespace
} // namespace host
