#include "gui/text/text_faults.h"

#include "platform/debug.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// Enough for every fault of a few screens; beyond it one line says that more are left out.
constexpr size_t MAX_REPORTED_FAULTS = 128;
// Of a long text, the log shows its beginning.
constexpr size_t LOGGED_TEXT_LENGTH = 80;
constexpr uint64_t FNV_OFFSET = 0xCBF29CE484222325ULL;
constexpr uint64_t FNV_PRIME = 0x100000001B3ULL;
// Keeps a character's key apart from the keys of texts.
constexpr uint64_t CHARACTER_KEY_MARK = 1ULL << 63;

std::array<uint64_t, MAX_REPORTED_FAULTS> gReported;
size_t gReportedCount = 0;
bool gOverflowReported = false;

uint64_t HashText(std::u16string_view text) {
    uint64_t hash = FNV_OFFSET;
    for (const char16_t unit : text) {
        hash = (hash ^ unit) * FNV_PRIME;
    }
    return hash & ~CHARACTER_KEY_MARK;
}

// True the first time a key is seen.
bool IsNew(uint64_t key) {
    const auto reported = std::span(gReported).first(gReportedCount);
    if (std::find(reported.begin(), reported.end(), key) != reported.end()) {
        return false;
    }
    if (gReportedCount == gReported.size()) {
        if (!gOverflowReported) {
            DebugPrint("Text: more faults, not logged\n");
            gOverflowReported = true;
        }
        return false;
    }
    gReported[gReportedCount++] = key;
    return true;
}

// The log is ASCII: other characters, line feeds among them, are written as \uXXXX, and of a long text only its
// beginning.
class LoggedText {
public:
    explicit LoggedText(std::u16string_view text) {
        constexpr char16_t FIRST_SHOWN = u' ';
        constexpr char16_t LAST_SHOWN = u'~';
        constexpr std::string_view DIGITS = "0123456789ABCDEF";
        constexpr int BITS_PER_DIGIT = 4;
        constexpr unsigned DIGIT_MASK = 0xF;
        for (const char16_t unit : text.substr(0, LOGGED_TEXT_LENGTH)) {
            if (unit >= FIRST_SHOWN && unit <= LAST_SHOWN && unit != u'\\') {
                m_text[m_length++] = static_cast<char>(unit);
                continue;
            }
            m_text[m_length++] = '\\';
            m_text[m_length++] = 'u';
            for (int shift = 3 * BITS_PER_DIGIT; shift >= 0; shift -= BITS_PER_DIGIT) {
                m_text[m_length++] = DIGITS[(unit >> shift) & DIGIT_MASK];
            }
        }
    }

    operator std::string_view() const { return {m_text.data(), m_length}; }

private:
    static constexpr size_t ESCAPE_LENGTH = 6;
    std::array<char, LOGGED_TEXT_LENGTH * ESCAPE_LENGTH> m_text{};
    size_t m_length = 0;
};

} // namespace

void ReportMissingGlyph(char32_t character, std::u16string_view text) {
    if (IsNew(CHARACTER_KEY_MARK | character)) {
        DebugPrint("Text: no glyph for U+%04X in \"%s\"\n", static_cast<uint32_t>(character),
                   std::string_view(LoggedText(text)));
    }
}

void ReportCutText(std::u16string_view text) {
    if (IsNew(HashText(text))) {
        DebugPrint("Text: cut \"%s\"\n", std::string_view(LoggedText(text)));
    }
}
