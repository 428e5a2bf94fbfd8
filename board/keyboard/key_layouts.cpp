#include "board/keyboard/key_layouts.h"

#include <string_view>

namespace board {
namespace {

constexpr int32_t KEYBOARD_HEIGHT = 200;
constexpr int32_t FULL_WIDTH = 600;
constexpr int32_t NUMERIC_WIDTH = 232;
constexpr int32_t MARGIN = 4;

// Adds keys from left to right and row after row. Widths count in quarters of a letter key.
class LayoutBuilder {
public:
    static constexpr int32_t LETTER = 4;

    LayoutBuilder(int32_t width, int32_t quartersPerRow, int32_t rows)
        : m_layout{.width = width, .height = KEYBOARD_HEIGHT}, m_quartersPerRow(quartersPerRow), m_rows(rows) {}

    LayoutBuilder& Add(char16_t label, int32_t quarters = LETTER) { return Place(label, label, quarters); }

    LayoutBuilder& Add(std::u16string_view plain, std::u16string_view shifted) {
        for (size_t i = 0; i < plain.size(); ++i) {
            Place(plain[i], shifted[i], LETTER);
        }
        return *this;
    }

    LayoutBuilder& Place(char16_t plain, char16_t shifted, int32_t quarters) {
        const int32_t row = m_quartersUsed / m_quartersPerRow;
        const int32_t start = m_quartersUsed % m_quartersPerRow;
        const int32_t left = Edge(start, m_quartersPerRow, m_layout.width);
        const int32_t right = Edge(start + quarters, m_quartersPerRow, m_layout.width);
        const int32_t top = Edge(row, m_rows, m_layout.height);
        const int32_t bottom = Edge(row + 1, m_rows, m_layout.height);
        m_layout.keys.push_back({{left, top, right - left, bottom - top}, plain, shifted});
        m_quartersUsed += quarters;
        return *this;
    }

    KeyLayout Finish() { return std::move(m_layout); }

private:
    static int32_t Edge(int32_t index, int32_t count, int32_t length) {
        return MARGIN + (length - 2 * MARGIN) * index / count;
    }

    KeyLayout m_layout;
    int32_t m_quartersPerRow;
    int32_t m_rows;
    int32_t m_quartersUsed = 0;
};

} // namespace

char16_t Key::Label(bool shift, bool capsLock) const {
    const bool isLetter = plain >= u'a' && plain <= u'z';
    return shift != (capsLock && isLetter) ? shifted : plain;
}

KeyLayout MakeFullLayout() {
    LayoutBuilder keys(FULL_WIDTH, 15 * LayoutBuilder::LETTER, 5);
    keys.Add(u"`1234567890-=", u"~!@#$%^&*()_+").Add(SYMBOL_BACKSPACE, 8);
    keys.Add(SYMBOL_TAB, 6).Add(u"qwertyuiop[]", u"QWERTYUIOP{}").Place(u'\\', u'|', 6);
    keys.Add(SYMBOL_CAPS_LOCK, 7).Add(u"asdfghjkl;'", u"ASDFGHJKL:\"").Add(SYMBOL_ENTER, 9);
    keys.Add(SYMBOL_SHIFT, 9).Add(u"zxcvbnm,./", u"ZXCVBNM<>?").Add(SYMBOL_SHIFT, 11);
    keys.Add(SYMBOL_ESCAPE, 7).Add(u' ', 30);
    keys.Add(SYMBOL_LEFT).Add(SYMBOL_UP).Add(SYMBOL_DOWN).Add(SYMBOL_RIGHT).Add(SYMBOL_PUT_AWAY, 7);
    return keys.Finish();
}

KeyLayout MakeNumericLayout() {
    LayoutBuilder keys(NUMERIC_WIDTH, 4 * LayoutBuilder::LETTER, 4);
    keys.Add(u"789", u"789").Add(SYMBOL_BACKSPACE);
    keys.Add(u"456+", u"456+");
    keys.Add(u"123-", u"123-");
    keys.Add(SYMBOL_PUT_AWAY).Add(u'0').Add(SYMBOL_ENTER, 8);
    return keys.Finish();
}

EFI_INPUT_KEY KeystrokeOf(char16_t label) {
    switch (label) {
    case SYMBOL_BACKSPACE:
        return {.UnicodeChar = u'\b'};
    case SYMBOL_TAB:
        return {.UnicodeChar = u'\t'};
    case SYMBOL_ENTER:
        return {.UnicodeChar = u'\r'};
    case SYMBOL_ESCAPE:
        return {.ScanCode = SCAN_ESC};
    case SYMBOL_LEFT:
        return {.ScanCode = SCAN_LEFT};
    case SYMBOL_UP:
        return {.ScanCode = SCAN_UP};
    case SYMBOL_DOWN:
        return {.ScanCode = SCAN_DOWN};
    case SYMBOL_RIGHT:
        return {.ScanCode = SCAN_RIGHT};
    default:
        return {.UnicodeChar = label < SYMBOL_BACKSPACE ? label : u'\0'};
    }
}

} // namespace board
