// Glyph sizes, collation and device paths as text.

#include "platform/device_paths.h"
#include "platform/format.h"
#include "platform/text.h"
#include "platform/uefi/hii.h"
#include "tests/host/firmware.h"
#include "tests/host/hii.h"
#include "tests/host/internal.h"

#include <algorithm>

namespace host {
namespace {

using Font = EFI_HII_FONT_PROTOCOL;
using Collation = EFI_UNICODE_COLLATION2_PROTOCOL;

constexpr char16_t FIRST_WIDE_GLYPH = 0x2E80;
// Nothing here sets it back, so it holds for the rest of the process. StringToImage is what looks
// at it.
bool gWideGlyphsLeftOut = false;

uint16_t GlyphWidth(char16_t character) {
    return character >= FIRST_WIDE_GLYPH ? 2 * EFI_GLYPH_WIDTH : EFI_GLYPH_WIDTH;
}

// The caller has to pass a null image and gets a new one, with the bitmap as a second allocation.
// It owns both and frees each of them.
EFI_STATUS EFIAPI GetGlyph(Font*, char16_t character, const EFI_FONT_DISPLAY_INFO*, EFI_IMAGE_OUTPUT** image, size_t*) {
    if (*image != nullptr)
        return EFI_INVALID_PARAMETER;
    PoolPtr<EFI_IMAGE_OUTPUT> glyph = MakePoolObject<EFI_IMAGE_OUTPUT>();
    PoolPtr<EFI_GRAPHICS_OUTPUT_BLT_PIXEL[]> bitmap =
        MakePoolBuffer<EFI_GRAPHICS_OUTPUT_BLT_PIXEL>(size_t{GlyphWidth(character)} * EFI_GLYPH_HEIGHT);
    // Both owners are still in charge here, so if one allocation failed the other is freed on
    // return. They are released only once both exist.
    if (!glyph || !bitmap)
        return EFI_OUT_OF_RESOURCES;
    *glyph = {GlyphWidth(character), EFI_GLYPH_HEIGHT, {bitmap.release()}};
    *image = glyph.release();
    return EFI_SUCCESS;
}

// Measures the text as one row and draws nothing.
EFI_STATUS EFIAPI StringToImage(Font*, uint32_t, const char16_t* text, const EFI_FONT_DISPLAY_INFO*, EFI_IMAGE_OUTPUT**,
                                size_t, size_t, EFI_HII_ROW_INFO** rows, size_t* rowCount, size_t*) {
    const auto isWide = [](char16_t character) { return character >= FIRST_WIDE_GLYPH; };
    if (gWideGlyphsLeftOut && std::ranges::any_of(TextView(text), isWide))
        return EFI_INVALID_PARAMETER;
    // Without `rows` the caller only learns whether the text can be drawn, which is why the glyph
    // check stands before this.
    if (rows == nullptr)
        return EFI_SUCCESS;
    // EndIndex is the last character itself and not the one behind it: 2 for a text of three. A
    // narrow and a wide character together make a line of three EFI_GLYPH_WIDTH.
    EFI_HII_ROW_INFO row{.EndIndex = TextView(text).size() - 1, .LineHeight = EFI_GLYPH_HEIGHT};
    for (const char16_t character : TextView(text))
        row.LineWidth += GlyphWidth(character);
    *rows = static_cast<EFI_HII_ROW_INFO*>(CopyToPool(AsBytes(row)));
    *rowCount = 1;
    return *rows != nullptr ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

intptr_t EFIAPI CompareIgnoringCase(Collation*, const char16_t* first, const char16_t* second) {
    // Both pointers move together, one in the body and one in the loop head. The end of `second`
    // needs no test of its own, as its 0 differs from any character of `first` that is still left.
    for (; *first != 0 && ToUpperAscii(*first) == ToUpperAscii(*second); ++first)
        ++second;
    // When one text is the beginning of the other, the shorter one sorts first: "ab" against "abc"
    // gives 0 - 'C', which is negative.
    return ToUpperAscii(*first) - ToUpperAscii(*second);
}

// A set is like "0-9a-f_".
bool IsInSet(char16_t character, std::u16string_view set) {
    for (size_t first = 0; first < set.size();) {
        // A dash makes a range only with a character on both sides. "0-9a-f_" is read as 0 to 9, a
        // to f and a single underscore; in "a-" both characters stand for themselves.
        const size_t last = first + 2 < set.size() && set[first + 1] == u'-' ? first + 2 : first;
        if (ToUpperAscii(character) >= ToUpperAscii(set[first]) && ToUpperAscii(character) <= ToUpperAscii(set[last]))
            return true;
        first = last + 1;
    }
    return false;
}

BOOLEAN EFIAPI MatchPattern(Collation* self, const char16_t* text, const char16_t* pattern) {
    // The star first stands for nothing, and then takes one character of the text after another
    // until the rest matches. This comes before the test for the end, so that "a*" matches "a".
    if (*pattern == u'*')
        return MatchPattern(self, text, pattern + 1) || (*text != 0 && MatchPattern(self, text + 1, pattern));
    // Once one of the two has ended, they match only if the other has ended as well. Everything
    // below can rely on a character in both.
    if (*pattern == 0 || *text == 0)
        return *pattern == *text;
    if (*pattern == u'[') {
        // The set is a view into the pattern that ends at the ']', so set.end() + 1 is where the
        // pattern goes on.
        const std::u16string_view set = TextView(pattern + 1).substr(0, TextView(pattern + 1).find(u']'));
        return IsInSet(*text, set) && MatchPattern(self, text + 1, set.end() + 1);
    }
    return (*pattern == u'?' || ToUpperAscii(*pattern) == ToUpperAscii(*text)) &&
           MatchPattern(self, text + 1, pattern + 1);
}

// Converts in place. One character becomes exactly one, so the length stays and no buffer is
// needed.
template <char16_t Convert(char16_t)>
void EFIAPI ConvertCase(Collation*, char16_t* text) {
    std::transform(text, text + TextView(text).size(), text, Convert);
}

// PCI and ACPI nodes get the usual names; any other node shows its two type numbers, so type 4
// with subtype 4 becomes "Path(4,4)".
std::u16string NodeText(const EFI_DEVICE_PATH_PROTOCOL& node) {
    if (const auto* pci = NodeAs<PCI_DEVICE_PATH>(&node))
        return FormatText(u"Pci(0x%X,0x%X)", pci->Device, pci->Function);
    if (const auto* acpi = NodeAs<ACPI_HID_DEVICE_PATH>(&node))
        return FormatText(u"PciRoot(0x%X)", acpi->UID);
    return FormatText(u"Path(%d,%d)", node.Type, node.SubType);
}

char16_t* EFIAPI NodeToText(const EFI_DEVICE_PATH_PROTOCOL* node, BOOLEAN, BOOLEAN) {
    return CopyToPool(NodeText(*node));
}

// Joins the nodes with slashes, as in "PciRoot(0x0)/Pci(0x1F,0x2)". The first node gets no slash
// because the text is still empty. The result is a pool copy that the caller frees.
char16_t* EFIAPI PathToText(const EFI_DEVICE_PATH_PROTOCOL* path, BOOLEAN, BOOLEAN) {
    std::u16string text;
    for (const EFI_DEVICE_PATH_PROTOCOL& node : DevicePathNodes(path))
        text += (text.empty() ? u"" : u"/") + NodeText(node);
    return CopyToPool(text);
}

Font gFont{.StringToImage = StringToImage, .GetGlyph = GetGlyph};
Collation gCollation{.StriColl = CompareIgnoringCase,
                     .MetaiMatch = MatchPattern,
                     .StrLwr = ConvertCase<ToLowerAscii>,
                     .StrUpr = ConvertCase<ToUpperAscii>,
                     .SupportedLanguages = "en"};
EFI_DEVICE_PATH_TO_TEXT_PROTOCOL gPathToText{NodeToText, PathToText};

} // namespace

void LeaveOutWideGlyphs() {
    gWideGlyphsLeftOut = true;
}

// Each protocol gets a handle of its own and is installed by address, so the objects have to be
// globals.
void InstallHiiText() {
    InstallProtocolOnNewHandle(&gFont);
    InstallProtocolOnNewHandle(&gCollation);
    InstallProtocolOnNewHandle(&gPathToText);
}

} // namespace host
