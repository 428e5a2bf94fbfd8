#pragma once

#include "platform/pool.h"
#include "platform/uefi/types.h"

#include <optional>

class SkPaint;
class SkTypeface;

// What decides the shape and size of a text's glyphs.
struct TextFont {
    // The file GUID of a loaded font. Without one, or with an unknown one, the first font loaded is used.
    std::optional<EFI_GUID> id;
    // In pixels; 0 or less selects 12.
    int32_t size = 0;

    float EffectiveSize() const { return size > 0 ? static_cast<float>(size) : 12.0f; }
};

// Appends a TrueType font to `gGuiFontTable`. A character that a font lacks is taken from the fonts added after it.
// False when the data is no usable font or the table is full.
bool AddGuiFont(const EFI_GUID& id, PoolBytes data);

// Empties the table and purges the glyph caches. With an empty table, text is drawn in the built-in font.
void ReleaseGuiFonts();

struct Glyph {
    SkTypeface* typeface = nullptr; // good until the font table changes
    uint16_t index = 0;
    int32_t advance = 0; // in whole pixels, as hinting leaves it
    // What its ink covers across, from where it starts; a glyph may reach out of its advance on either side. Both are
    // 0 for a glyph without ink.
    float inkLeft = 0;
    float inkRight = 0;
};

// The glyph of a character, from the font itself or from the first fallback font that has it.
Glyph FindGlyph(const TextFont& font, char32_t character);

// Sets a paint up for drawing or measuring glyph indexes.
void PrepareGlyphPaint(SkPaint& paint, SkTypeface* typeface, const TextFont& font);

// Distances from the baseline; the ascent is negative.
struct FontMetrics {
    float ascent = 0;
    float descent = 0;
    float leading = 0;
};

FontMetrics GetFontMetrics(const TextFont& font);
