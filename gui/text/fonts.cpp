#include "gui/text/fonts.h"

#include "gui/image/file_port.h"

#include "SkData.h"
#include "SkGraphics.h"
#include "SkPaint.h"
#include "SkStream.h"
#include "SkTypeface.h"

#include <array>
#include <vector>

namespace {

constexpr size_t MAX_GUI_FONTS = 19;

struct GUI_FONT_ENTRY {
    EFI_GUID id;
    sk_sp<SkTypeface> typeface;
};

struct CachedGlyph {
    const SkTypeface* requestedTypeface = nullptr;
    int32_t size = 0;
    char32_t character = 0;
    Glyph glyph;
};

// In the order of loading, which is the order of the glyph fallback.
std::vector<GUI_FONT_ENTRY> gGuiFontTable;
sk_sp<SkTypeface> gBuiltInTypeface;

// Texts are measured character by character several times for each paint, which is slow through Skia's own cache.
std::array<CachedGlyph, 2048> gGlyphCache;

sk_sp<SkTypeface> CreateTypefaceFromStream(std::unique_ptr<SkStreamAsset> stream) {
    sk_sp<SkTypeface> typeface(SkTypeface::CreateFromStream(stream.release()));
    SkString family;
    if (typeface) {
        typeface->getFamilyName(&family);
    }
    return family.isEmpty() ? nullptr : typeface;
}

// Skia may keep a typeface for a while after we let go of it, so the stream owns the font data.
std::unique_ptr<SkStreamAsset> MakeOwningStream(PoolBytes bytes) {
    auto* owner = new PoolBytes(std::move(bytes));
    const auto release = [](const void*, void* context) { delete static_cast<PoolBytes*>(context); };
    return std::make_unique<SkMemoryStream>(SkData::MakeWithProc(owner->data(), owner->size(), release, owner));
}

// The chosen font and those that stand in for it. Empty when no font is loaded.
std::span<const GUI_FONT_ENTRY> GetFallbackChain(const TextFont& font) {
    const auto chosen = std::find_if(gGuiFontTable.begin(), gGuiFontTable.end(),
                                     [&](const GUI_FONT_ENTRY& entry) { return entry.id == font.id; });
    return {chosen == gGuiFontTable.end() ? gGuiFontTable.begin() : chosen, gGuiFontTable.end()};
}

SkTypeface* SelectTypeface(const TextFont& font) {
    if (!gGuiFontTable.empty()) {
        return GetFallbackChain(font).front().typeface.get();
    }
    if (!gBuiltInTypeface) {
        gBuiltInTypeface =
            CreateTypefaceFromStream(std::unique_ptr<SkStreamAsset>(SkStream::NewFromFile(BUILT_IN_FONT_NAME)));
    }
    return gBuiltInTypeface.get();
}

uint16_t FindGlyphIndex(const SkTypeface* typeface, char32_t character) {
    uint16_t index = 0;
    if (typeface) {
        typeface->charsToGlyphs(&character, SkTypeface::kUTF32_Encoding, &index, 1);
    }
    return index;
}

Glyph LoadGlyph(const TextFont& font, char32_t character) {
    // A character that no font has shows as the chosen font's placeholder.
    Glyph glyph{SelectTypeface(font), FindGlyphIndex(SelectTypeface(font), character)};
    for (const GUI_FONT_ENTRY& entry : GetFallbackChain(font)) {
        if (glyph.index != 0) {
            break;
        }
        if (const uint16_t index = FindGlyphIndex(entry.typeface.get(), character)) {
            glyph = {entry.typeface.get(), index};
        }
    }

    SkPaint paint;
    PrepareGlyphPaint(paint, glyph.typeface, font);
    SkScalar width = 0;
    SkRect ink = SkRect::MakeEmpty();
    paint.getTextWidths(&glyph.index, sizeof(glyph.index), &width, &ink);
    glyph.advance = SkScalarRoundToInt(width);
    if (!ink.isEmpty()) {
        glyph.inkLeft = ink.left();
        glyph.inkRight = ink.right();
    }
    return glyph;
}

} // namespace

bool AddGuiFont(const EFI_GUID& id, PoolBytes data) {
    if (data.empty() || gGuiFontTable.size() == MAX_GUI_FONTS) {
        return false;
    }
    sk_sp<SkTypeface> typeface = CreateTypefaceFromStream(MakeOwningStream(std::move(data)));
    if (!typeface) {
        return false;
    }
    gGuiFontTable.push_back({id, std::move(typeface)});
    gGlyphCache.fill({});
    return true;
}

void ReleaseGuiFonts() {
    gGlyphCache.fill({});
    gGuiFontTable.clear();
    gBuiltInTypeface.reset();
    SkGraphics::PurgeFontCache();
}

Glyph FindGlyph(const TextFont& font, char32_t character) {
    constexpr uint32_t SLOTS_PER_SIZE = 131; // keeps the ASCII range of neighbouring sizes apart
    const SkTypeface* typeface = SelectTypeface(font);
    CachedGlyph& slot = gGlyphCache[(character + font.size * SLOTS_PER_SIZE) % gGlyphCache.size()];
    if (slot.requestedTypeface != typeface || slot.size != font.size || slot.character != character) {
        slot = {typeface, font.size, character, LoadGlyph(font, character)};
    }
    return slot.glyph;
}

void PrepareGlyphPaint(SkPaint& paint, SkTypeface* typeface, const TextFont& font) {
    paint.setAntiAlias(true);
    paint.setTextEncoding(SkPaint::kGlyphID_TextEncoding);
    paint.setTextSize(font.EffectiveSize());
    paint.setTypeface(sk_ref_sp(typeface));
}

FontMetrics GetFontMetrics(const TextFont& font) {
    SkPaint paint;
    PrepareGlyphPaint(paint, SelectTypeface(font), font);
    SkPaint::FontMetrics metrics;
    paint.getFontMetrics(&metrics);
    return {metrics.fAscent, metrics.fDescent, metrics.fLeading};
}
