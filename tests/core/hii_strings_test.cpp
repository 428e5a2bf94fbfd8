#include "core/strings/hii_strings.h"

#include <gmock/gmock.h>

#include "core/post/languages.h"
#include "core/util/config_hex.h"
#include "forms/formsets/form_strings.h"
#include "platform/text.h"
#include "tests/host/hii.h"
#include "tests/host/variables.h"
#include "tests/support/setup_engine.h"

using namespace host;

namespace {

void SetPlatformLanguage(const char (&code)[6]) {
    StoreVariable(u"PlatformLang", EFI_GLOBAL_VARIABLE_GUID, ToBytes(AsBytes(code)));
}

std::string TextOf(EFI_HII_HANDLE package, EFI_STRING_ID id, const char16_t* language = nullptr) {
    return ToUtf8(TextView(GetHiiStringWithFallback(package, id, language)));
}

} // namespace

TEST(HiiStrings, ALookUpFallsBackToThePlatformsLanguageAndThenEnglish) {
    constexpr EFI_STRING_ID LANGUAGE_NAME = 1;
    SetPlatformLanguage("fr-FR");
    StartBoardAndDriver();
    const std::u16string longText(300, u'x');
    EFI_HII_HANDLE english = PublishPackageList(MakePackageList({}, {}, {{1, u"English"}, {2, longText}}));

    EXPECT_EQ(TextOf(ENGINE_PACKAGE, LANGUAGE_NAME), "Français");
    EXPECT_EQ(TextOf(ENGINE_PACKAGE, LANGUAGE_NAME, u"de-DE"), "Deutsch");
    EXPECT_EQ(TextOf(ENGINE_PACKAGE, LANGUAGE_NAME, u"it-IT"), "Français");
    EXPECT_EQ(TextOf(english, 2), ToUtf8(longText));
    EXPECT_EQ(TextOf(english, 3), "");

    SetPlatformLanguage("de-DE");
    EXPECT_EQ(TextOf(ENGINE_PACKAGE, LANGUAGE_NAME), "Français") << "the first language read stays";
    size_t size = 4;
    PoolString buffer = MakePoolBuffer<char16_t>(2);
    EXPECT_EQ(HiiGetStringWithRetry(ENGINE_PACKAGE, LANGUAGE_NAME, size, buffer), EFI_SUCCESS);
    EXPECT_EQ(ToUtf8(buffer.get()), "Deutsch");
    EXPECT_EQ(size, sizeof(u"Deutsch"));
}

TEST(HiiStrings, ANewStringHasOneIdInEveryLanguageThatThePackageHas) {
    StoreVariable(u"PlatformLangCodes", EFI_GLOBAL_VARIABLE_GUID, ToBytes(AsBytes("fr-FR;en-US;de-DE")));
    StartBoardAndDriver();
    LoadLanguageList();
    const EFI_STRING_ID id = NewHiiStringAllLanguages(gEngineHiiHandle, u"ab\r\nabcd");
    for (const char* language : {"en-US", "fr-FR", "de-DE"})
        EXPECT_EQ(HiiText(gEngineHiiHandle, id, language), "ab\r\nabcd") << language;
    EXPECT_EQ(GetMultilineStringColumns(gEngineHiiHandle, id), 4);

    EFI_HII_HANDLE english = PublishPackageList(MakePackageList({}, {}, {{1, u"English"}}));
    EXPECT_EQ(HiiText(english, NewHiiStringAllLanguages(english, u"new")), "new");
    EXPECT_EQ(SetStringForLanguage(english, 0, u"de-DE", u"neu"), INVALID_STRING_ID);
}

TEST(HiiStrings, AWideGlyphTakesTwoColumns) {
    EXPECT_EQ(GetStringDisplayWidth(u"abcde"), 95);
    EXPECT_EQ(GetStringDisplayWidth(u"語"), 38);
    EXPECT_EQ(GetStringDisplayWidth(nullptr), 0);
}

TEST(ConfigHex, DigitsBecomeBytesWithinTheSizeReported) {
    const struct {
        decltype(&HexTextToUnicodeBytes) convert;
        std::u16string_view text;
        Bytes bytes;
    } cases[] = {
        {HexTextToLittleEndianBytes, u"00000001", {1, 0, 0, 0}},
        {HexTextToLittleEndianBytes, u"1a2&3", {0xA2, 1}},
        {HexTextToLittleEndianBytes, u"&12", {}},
        {HexTextToUnicodeBytes, u"004100e9", {0x41, 0, 0xE9, 0}},
        {HexTextToUnicodeBytes, u"004142", {0x41, 0, 0x42}},
    };
    for (const auto& [convert, text, expected] : cases) {
        size_t size = 0;
        EXPECT_EQ(convert(nullptr, size, text, nullptr), expected.empty() ? EFI_SUCCESS : EFI_BUFFER_TOO_SMALL);
        Bytes bytes(size);
        EXPECT_EQ(convert(bytes.data(), size, text, nullptr), EFI_SUCCESS);
        EXPECT_EQ(bytes, expected) << ToUtf8(text);
    }
}
