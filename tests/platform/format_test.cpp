#include "platform/format.h"

#include <gmock/gmock.h>

#include "platform/debug.h"
#include "platform/text.h"
#include "tests/host/firmware.h"
#include "tests/host/reports.h"

namespace {

template <typename... Arguments>
std::string Formatted(std::u16string_view format, const Arguments&... arguments) {
    return host::ToUtf8(FormatText(format, arguments...));
}

TEST(Format, NumbersFollowTheirOwnTypeAndTheFlags) {
    EXPECT_EQ(Formatted(u"%d %d %u", INT64_MIN, UINT64_MAX, -1),
              "-9223372036854775808 18446744073709551615 4294967295");
    EXPECT_EQ(Formatted(u"%04x %X %x", 0xAB, 0xABCULL << 40, int8_t{-1}), "00ab ABC0000000000 ff");
    EXPECT_EQ(Formatted(u"[%5d|%-5d|%05d|%+d|%.3d|%*d]", -12, 12, -12, 12, 7, 3, 1), "[  -12|12   |-0012|+12|007|  1]");
}

TEST(Format, TextsGuidsAndStatusesAreSpelledOut) {
    EXPECT_EQ(Formatted(u"%s %a %-4s|%.2s %c%%", u"é中", "ascii", u"ab", u"abc", u'x'), "é中 ascii ab  |ab x%");
    EXPECT_EQ(Formatted(u"%g", EFI_GLOBAL_VARIABLE_GUID), "8BE4DF61-93CA-11D2-AA0D-00E098032B8C");
    EXPECT_EQ(Formatted(u"%r, %r, %r", EFI_SUCCESS, EFI_CRC_ERROR, EFI_ERROR_BIT | 99),
              "Success, CRC Error, 8000000000000063");
    EXPECT_EQ(Formatted(u"%r: %-8r|", u"Introuvable", u"Échec"), "Introuvable: Échec   |");
}

TEST(Format, AFormatThatDoesNotFitItsArgumentsReadsNothingWrong) {
    EXPECT_EQ(Formatted(u"<%s><%d><%g><%s>%", 1, u"text", 2), "<><><><>");
}

TEST(Format, OutputIsCutToTheBufferAndTerminated) {
    std::array<char16_t, 4> buffer;
    EXPECT_EQ(Format(buffer, u"%d", 123456), u"123");
}

TEST(DebugPrint, AnOverlongMessageEndsInTheMarker) {
    DebugPrint("%a", std::string(DEBUG_BUFFER_SIZE - 1, 'a'));
    EXPECT_THAT(host::DebugLog(), testing::EndsWith("aaa"));
    host::DebugLog().clear();
    DebugPrint("%a", std::string(DEBUG_BUFFER_SIZE, 'a'));
    EXPECT_THAT(host::DebugLog(), testing::EndsWith("a... DEBUG BUFFER OVERFLOW!!!\n"));
    EXPECT_EQ(host::DebugLog().size(), DEBUG_BUFFER_SIZE - 1);
}

TEST(Text, NumbersAreParsedWholeOrNotAtAll) {
    EXPECT_EQ(ParseUnsigned(u"18446744073709551615"), UINT64_MAX);
    EXPECT_EQ(ParseUnsigned("fF", 16), 255U);
    for (const char* bad : {"", "18446744073709551616", "1a", "-1", " 1"})
        EXPECT_EQ(ParseUnsigned(bad), std::nullopt) << bad;
}

TEST(Text, TheBestLanguageSharesWholeSubtags) {
    EXPECT_EQ(FindBestLanguage("eng;en-GB;en-US", "en-US"), "en-US");
    EXPECT_EQ(FindBestLanguage("eng;fr;en", "en-US"), "en");
    EXPECT_EQ(FindBestLanguage("eng;fr", "en-US"), "");
}

} // namespace
