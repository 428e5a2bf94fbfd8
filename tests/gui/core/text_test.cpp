/*
 * Checks how text is measured, broken into lines, colored, aligned and drawn, mostly by looking at
 * the painted pixels. Most tests set up the fixture's one text element, show a string and compare
 * the rectangle of its ink with a rectangle measured earlier or computed from text widths. Others
 * ask the layout or the font functions directly. Widths are measured with the element's current
 * font, so a size has to be set before anything is measured with it.
 */
#include "gui/text/tooltip.h"
#include "platform/protocols/picture_ids.h"
#include "tests/host/reports.h"
#include "tests/support/gui_fixture.h"

#include <gmock/gmock.h>

namespace host {
namespace {

using testing::_;
using testing::ElementsAre;
using testing::FieldsAre;

constexpr Color WHITE = 0xFFFFFFFF;
constexpr Color BLACK = 0xFF000000;
constexpr Rect AREA{0, 0, 400, 200};

class Text : public GuiTest {
protected:
    // The text starts at the top left in white, so ink found in the area is easy to place. Tests
    // that need another size or alignment change it themselves.
    Text() {
        view.SetSize(AREA.Width(), AREA.Height());
        view.SetForeColor(WHITE);
        element.SetVerticalAlign(ALIGN_START);
    }
    int32_t Width(std::u16string_view text) const { return MeasureTextWidth(text, element.GetFont()); }
    // Settling paints the new text before the pixels are searched. With nothing drawn, the result
    // is an empty rectangle.
    Rect Show(std::u16string_view text) {
        element.SetText(text);
        Settle();
        return FindInk(AREA);
    }

    CTextElement& element = CreateObject<CTextElement>(Content());
    CView& view = element.GetView();
};

TEST_F(Text, EscapesChooseTheColorAndTakeNoRoom) {
    // Large letters have many pixels of the pure text color; blended edge pixels match neither
    // color and are not counted.
    element.SetFontSize(60);
    const Rect plain = Show(u"abc");
    const size_t solidPixels = CountPixels(AREA, WHITE);
    ASSERT_GT(solidPixels, 500U);

    // The color changes after an empty or single 0 in front of 31 or 37, and the escape may also
    // be spelled out with a backslash. With 1 or 000 in front the text stays white. All forms,
    // even one cut off at the end of the text, vanish from the drawn line.
    const std::pair<std::u16string_view, Color> cases[] = {
        {u"\x1b[0;31;40mabc", 0xFFFF0037}, {u"\\x1b[;37;mabc", 0xFF9E9E9E}, {u"\x1b[1;31mabc", WHITE},
        {u"a\x1b[mbc\x1b[0;31", WHITE},    {u"\x1b[000;31;40mabc", WHITE},
    };
    for (const auto& [text, color] : cases) {
        EXPECT_EQ(Show(text), plain);
        EXPECT_EQ(CountPixels(AREA, color), solidPixels);
    }
    // Black text on the black background leaves no white pixel.
    Show(u"\x1b[0;99;0mabc");
    EXPECT_EQ(CountPixels(AREA, WHITE), 0U) << "an unknown code is black";
}

TEST_F(Text, MissingCharactersComeFromLaterFontsAndWithoutFontsFromTheBuiltInOne) {
    const TextFont first = element.GetFont();
    const Glyph latin = FindGlyph(first, U'a');
    const Glyph han = FindGlyph(first, U'系');
    const Glyph hangul = FindGlyph(first, U'한');
    EXPECT_TRUE(latin.index && han.index && hangul.index);
    // The three characters come from three different typefaces. Compared here, before the fonts
    // are released further down.
    EXPECT_TRUE(latin.typeface != han.typeface && han.typeface != hangul.typeface);
    EXPECT_EQ(FindGlyph({GUI_FONT_FILE_GUIDS[2], 18}, U'系').index, 0) << "earlier fonts are not searched";
    // A GUID that names no font falls back to the typeface that also supplied the first 'a'.
    EXPECT_EQ(FindGlyph({GUI_IMAGE_SET_GUID, 18}, U'a').typeface, latin.typeface);

    const Rect loaded = Show(u"Setup");
    ReleaseGuiFonts();
    PoolBytes rubbish;
    ASSERT_TRUE(rubbish.Resize(100));
    EXPECT_FALSE(AddGuiFont(GUI_FONT_FILE_GUIDS[0], std::move(rubbish)));
    // Clears the screen, so that the next match comes from newly drawn text and not from ink left
    // by the earlier one.
    EXPECT_TRUE(Show(u"").IsEmpty());
    EXPECT_EQ(Show(u"Setup"), loaded);
    EXPECT_EQ(FindGlyph(first, U'系').index, 0);
}

// Both functions return how many UTF-16 units go on the line, and for these texts never 0, since a
// caller that moves on by the result would then stand still.
TEST_F(Text, LinesBreakBetweenWordsOrAtTheCharacterThatReachesTheEdge) {
    const struct {
        std::u16string_view text;
        int32_t width;
        size_t byWords;
        size_t byChars;
    } cases[] = {
        {u"one two", Width(u"one two"), 7, 7},
        {u"one two", Width(u"one two") - 1, 4, 7},
        {u"one   two", Width(u"one"), 6, 3},
        {u"one\ntwo", 1000, 4, 7},
        {u"onetwo", Width(u"one") + 1, 3, 4},
        {u"abc", 1, 1, 1},
        {u"\U0001F600x", 1, 2, 2},
        {std::u16string_view(u"\U0001F600", 1), 1000, 1, 1},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(BreakLineByWords(each.text, element.GetFont(), each.width), each.byWords) << &each - cases;
        EXPECT_EQ(BreakLineByChars(each.text, element.GetFont(), each.width), each.byChars) << &each - cases;
    }
}

TEST_F(Text, LineTableAndCaretLookups) {
    // Room for one word and a half, so the second word moves down whole.
    view.SetWidth(Width(u"nnnn nn"));
    Show(u"nnnn nnnn\n");
    const CTextLayout& layout = element.GetLayout();
    // The space at 4 and the newline at 9 belong to no line. The final newline opens an empty line
    // at 10, which the line count leaves out.
    ASSERT_THAT(layout.GetLines(), ElementsAre(FieldsAre(0, 4, _), FieldsAre(5, 9, _), FieldsAre(10, 10, _)));
    EXPECT_EQ(layout.GetLines()[1].baseline - layout.GetLines()[0].baseline, 22);
    EXPECT_EQ(layout.CountLines(), 2);

    const int32_t n = Width(u"n");
    // The caret goes to the nearer gap: just past the first 'n' gives 5 + 1 = 6, and from the
    // middle of the second 'n' on it is 7. Far to the right gives the line's end.
    EXPECT_EQ(layout.IndexAtX(1, n + 1), 6U);
    EXPECT_EQ(layout.IndexAtX(1, n + (n + 1) / 2), 7U);
    EXPECT_EQ(layout.IndexAtX(0, 1000), 4U);
    EXPECT_EQ(layout.IndexForLineMove(LineDirection::Up, 0, n + 1), 2U);
    EXPECT_EQ(layout.IndexForLineMove(LineDirection::Down, 1, n + 1), 6U);
    EXPECT_EQ(layout.IndexForLineMove(LineDirection::Down, 2, 50), 10U);
}

TEST_F(Text, CaretShowsInAnEmptyTextAndAtTheStartOfTheLineAfterABreak) {
    element.SetCaretShown(true);
    const Rect caret = Show(u"");
    EXPECT_EQ(caret.Width(), 1);
    EXPECT_EQ(caret.Height(), 16);
    element.SetCaretIndex(1);
    // The text is a space and a newline, so the caret is the only ink. Index 2 lies behind the
    // newline and shows one line height, 22, further down.
    EXPECT_EQ(Show(u" \n"), caret.Moved(Width(u" "), 0));
    element.SetCaretIndex(2);
    EXPECT_EQ(Show(u" \n"), caret.Moved(0, 22));
}

TEST_F(Text, AlignsFitsAndGlows) {
    const Rect topLeft = Show(u"Fit");
    element.SetVerticalAlign(ALIGN_CENTER);
    element.SetHorizontalAlign(ALIGN_END);
    // The right edge takes up the free width, and centering moves the 22 pixel line down by 178 /
    // 2 = 89.
    EXPECT_EQ(Show(u"Fit"), topLeft.Moved(400 - Width(u"Fit"), (200 - 22) / 2));

    element.SetHorizontalAlign(ALIGN_START);
    view.SetAutoSizeEnabled(true);
    const Rect sharp = Show(u"Fit");
    EXPECT_EQ(view.GetScreenRect(), (Rect{0, 0, Width(u"Fit"), 26}));
    element.SetGlow(0xFF00FF00, 4);
    view.SetDrawGlow(true);
    EXPECT_GT(Show(u"Fit").Width(), sharp.Width());
    // The glow adds its 4 pixels above and below: 26 + 2 * 4 = 34.
    EXPECT_EQ(view.Height(), 34);
}

// The western font's J hangs to the left of where it starts, below the baseline.
TEST_F(Text, AGlyphThatHangsOutOfItsAdvanceKeepsItsInkInsideTheView) {
    element.SetFontSize(14);
    // The left margin gives the overhang room, so this rectangle holds the full ink to compare
    // with.
    element.SetMargins(20, 0);
    const Rect whole = Show(u"Ja");
    ASSERT_LT(whole.left, 20) << "the J no longer hangs out, and this shows nothing";
    element.SetMargins(0, 0);

    const struct {
        bool fitted;
        Alignment align;
    } cases[] = {{true, ALIGN_START}, {true, ALIGN_CENTER}, {false, ALIGN_START}, {false, ALIGN_END}};
    for (const auto& each : cases) {
        // Automatic sizing changed the view in the round before, so each round starts from the
        // same size.
        view.SetSize(400, 40);
        view.SetAutoSizeEnabled(each.fitted);
        element.SetHorizontalAlign(each.align);
        const Rect shown = Show(u"Ja");
        EXPECT_EQ(shown.Width(), whole.Width()) << &each - cases;
        EXPECT_TRUE(view.GetScreenRect().Contains(shown)) << &each - cases;
    }
    EXPECT_EQ(DebugLog().find("Text: "), std::string::npos) << DebugLog();
}

TEST_F(Text, SixtyLinesAreAllDrawnFromTheElementsOwnCopy) {
    element.SetFontSize(8);
    view.SetAutoHeight(true);
    {
        std::u16string text;
        for (int line = 0; line < 60; ++line) {
            text += u"line\n";
        }
        // The string dies at the end of this block, before anything is painted, so the element
        // must not keep pointing into it.
        element.SetText(text);
    }
    Settle();
    EXPECT_EQ(view.Height(), 60 * 12 + 4);
    EXPECT_EQ(element.GetLayout().GetLines().size(), TEXT_LAYOUT_MAX_LINES);
    // The line table is filled up to its limit, yet there is ink below 59 * 12 = 708, where only
    // the sixtieth line can have put it.
    EXPECT_GT(FindInk({0, 0, 400, 768}).bottom, 59 * 12);
}

TEST_F(Text, EachTextThatDoesNotShowWholeAndEachMissingGlyphIsLoggedOnce) {
    // Searches the whole log, so each case needs a text of its own; a repeated one would also
    // count the earlier message.
    const auto count = [](std::string_view line) {
        size_t found = 0;
        for (size_t at = DebugLog().find(line); at != std::string::npos; at = DebugLog().find(line, at + 1)) {
            found++;
        }
        return found;
    };
    const struct {
        std::u16string_view text;
        int32_t width;
        int32_t height;
        bool multiLine;
        Alignment align;
        std::string_view logged;
    } cases[] = {
        {u"Fits whole", 400, 40, false, ALIGN_START, {}},
        {u"Fits on two lines", Width(u"Fits on two"), 60, true, ALIGN_START, {}},
        {u"One line too narrow", Width(u"One line"), 40, false, ALIGN_START, "Text: cut \"One line too narrow\"\n"},
        {u"Lines beyond the bottom", Width(u"Lines"), 30, true, ALIGN_START, "Text: cut \"Lines beyond the bottom\"\n"},
        {u"Wider than its right edge", Width(u"Wider"), 40, false, ALIGN_END,
         "Text: cut \"Wider than its right edge\"\n"},
        {u"Too low", 400, 10, false, ALIGN_START, "Text: cut \"Too low\"\n"},
        {u"Private \uE000 use", 400, 40, false, ALIGN_START, "Text: no glyph for U+E000 in \"Private \\uE000 use\"\n"},
    };
    for (const auto& each : cases) {
        view.SetSize(each.width, each.height);
        element.SetMultiLine(each.multiLine);
        element.SetHorizontalAlign(each.align);
        const size_t before = DebugLog().size();
        for (int paint = 0; paint < 2; paint++) {
            Show(each.text);
            // Forces a second paint although the text stays the same, which is what could log the
            // message twice.
            view.Invalidate();
        }
        const std::string_view added = std::string_view(DebugLog()).substr(before);
        if (each.logged.empty()) {
            EXPECT_EQ(added.find("Text: "), std::string_view::npos) << added;
        } else {
            EXPECT_EQ(count(each.logged), 1U) << added;
        }
    }
}

TEST_F(Text, TooltipWrapsAtItsWidthAndGrowsWithItsText) {
    CTooltip& tooltip = CDesktop::GetInstance().GetTooltip();
    CView& box = tooltip.GetView();
    tooltip.SetText(u"Hint");
    Settle();
    // Setting a text does not show the tooltip: it stays hidden until it is made visible.
    EXPECT_EQ(ColorAt(1, 1), BLACK);

    box.SetPosition(20, 30);
    box.SetVisible(true);
    EXPECT_EQ(box.GetScreenRect(), Rect::FromSize(20, 30, 100, 26));
    tooltip.SetText(u"A hint that needs two lines");
    Settle();
    // The fixture's element has no text, so the ink is the tooltip's box alone. The second line
    // adds 16 to the height, and the width stays at 100.
    EXPECT_EQ(FindInk(AREA), Rect::FromSize(20, 30, 100, 42));
    // The white letters keep at least 3 pixels away from the box's edges.
    EXPECT_TRUE(box.GetScreenRect().Inflated(-3).Contains(FindInk(box.GetScreenRect(), WHITE)));
}

} // namespace
} // namespace host
