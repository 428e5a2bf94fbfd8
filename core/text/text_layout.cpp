#include "core/text/text_layout.h"

#include <algorithm>

#include "core/strings/hii_strings.h"
#include "core/text/color_escapes.h"

namespace {

// Takes as much of a paragraph as fits, up to the last blank if there is one, which is dropped.
std::u16string_view TakeFittingLine(std::u16string_view& paragraph, size_t width) {
    std::u16string_view line = paragraph.substr(0, std::max<size_t>(CharsFittingColumns(paragraph, width), 1));
    size_t taken = line.size();
    const size_t blank = line.rfind(u' ');
    if (taken < paragraph.size() && blank != line.npos && blank > 0) {
        line = line.substr(0, blank);
        taken = blank + 1;
    }
    paragraph.remove_prefix(taken);
    return line;
}

// Calls visit(colorPrefix, line) for every wrapped line.
template <typename Visitor>
void ForEachWrappedLine(std::u16string_view text, size_t width, Visitor visit) {
    std::u16string_view colorPrefix;
    while (!text.empty()) {
        std::u16string_view paragraph = TakeLine(text);
        do {
            const std::u16string_view line = TakeFittingLine(paragraph, width);
            visit(StartsWithEscapeIntroducer(line) ? std::u16string_view() : colorPrefix, line);
            if (const std::u16string_view escape = FindLastColorEscape(line); !escape.empty()) {
                colorPrefix = escape;
            }
        } while (!paragraph.empty());
    }
}

} // namespace

size_t GlyphColumns(char16_t character) {
    // A flush asks for every cell, and nearly all of them hold ASCII, which is never wide.
    if (character >= u' ' && character <= u'~') {
        return 1;
    }
    const char16_t text[] = {character, 0};
    return GetStringDisplayWidth(text) / DISPLAY_WIDTH_PER_COLUMN;
}

bool IsWideGlyph(char16_t character) {
    return GlyphColumns(character) == 2;
}

size_t TextColumns(std::u16string_view text) {
    size_t columns = 0;
    for (const char16_t character : text) {
        columns += GlyphColumns(character);
    }
    return columns;
}

size_t CharsFittingColumns(std::u16string_view text, size_t columns) {
    size_t used = 0;
    for (size_t count = 0; count < text.size(); count++) {
        used += GlyphColumns(text[count]);
        if (used > columns) {
            return count;
        }
    }
    return text.size();
}

std::u16string_view CutToColumns(std::u16string_view text, size_t columns) {
    return text.substr(0, CharsFittingColumns(text, columns));
}

std::u16string_view TakeLine(std::u16string_view& text) {
    const std::u16string_view line = text.substr(0, text.find_first_of(u"\r\n"));
    text.remove_prefix(line.size());
    text.remove_prefix(text.starts_with(u"\r\n") ? 2 : std::min<size_t>(text.size(), 1));
    return line;
}

size_t CountLines(std::u16string_view text) {
    size_t count = 0;
    for (; !text.empty(); count++) {
        TakeLine(text);
    }
    return count;
}

size_t WidestLineColumns(std::u16string_view text) {
    size_t widest = 0;
    while (!text.empty()) {
        widest = std::max(widest, TextColumns(TakeLine(text)));
    }
    return widest;
}

size_t CountWrappedLines(std::u16string_view text, size_t width) {
    size_t count = 0;
    ForEachWrappedLine(text, width, [&](auto, auto) { count++; });
    return count;
}

PoolString WrapText(std::u16string_view text, size_t width, size_t& lineCount) {
    size_t length = 0;
    ForEachWrappedLine(text, width, [&](auto prefix, auto line) { length += prefix.size() + line.size() + 1; });

    lineCount = 0;
    PoolString wrapped = MakePoolBuffer<char16_t>(length + 1);
    if (!wrapped) {
        return nullptr;
    }
    char16_t* end = wrapped.get();
    ForEachWrappedLine(text, width, [&](auto prefix, auto line) {
        end = std::copy(prefix.begin(), prefix.end(), end);
        end = std::copy(line.begin(), line.end(), end);
        *end++ = u'\n';
        lineCount++;
    });
    return wrapped;
}
