// Drawing into the live screen buffer. Nothing here marks rows or flushes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/text/text_colors.h"
#include "core/text/text_screen.h"

inline constexpr char16_t GLYPH_HORIZONTAL = u'─';
inline constexpr char16_t GLYPH_VERTICAL = u'│';
inline constexpr char16_t GLYPH_TOP_LEFT = u'┌';
inline constexpr char16_t GLYPH_TOP_RIGHT = u'┐';
inline constexpr char16_t GLYPH_BOTTOM_LEFT = u'└';
inline constexpr char16_t GLYPH_BOTTOM_RIGHT = u'┘';
inline constexpr char16_t GLYPH_LEFT_TEE = u'├';
inline constexpr char16_t GLYPH_RIGHT_TEE = u'┤';
inline constexpr char16_t GLYPH_FULL_BLOCK = u'█';
inline constexpr char16_t GLYPH_LIGHT_SHADE = u'░';
inline constexpr char16_t GLYPH_ARROW_UP = u'▲';
inline constexpr char16_t GLYPH_ARROW_RIGHT = u'►';
inline constexpr char16_t GLYPH_ARROW_DOWN = u'▼';
inline constexpr char16_t GLYPH_ARROW_LEFT = u'◄';

inline constexpr size_t BOX_SHADOW_COLUMNS = 2;

enum TextAlignment : uint8_t { TEXT_ALIGN_CENTER = 0, TEXT_ALIGN_LEFT = 1, TEXT_ALIGN_RIGHT = 2 };

// Writes text that may hold colour escapes. What passes the last column goes on in the next row.
void WriteScreenString(size_t column, size_t row, std::u16string_view text, uint8_t attribute);

// Writes `count` times the same narrow glyph.
void WriteScreenGlyphs(size_t column, size_t row, char16_t glyph, size_t count, uint8_t attribute);

// Puts one character, in white, into the cell with that index.
void WriteScreenChar(char16_t character, size_t cell);

// Aligns the text between two columns, of which the second is excluded.
void WriteAlignedString(size_t startColumn, size_t endColumn, size_t row, TextAlignment alignment,
                        std::u16string_view text, uint8_t attribute);

// A text wider than `limit` columns is cut so that it fits with an ellipsis. Answers the columns written.
size_t WriteShortenedString(size_t column, size_t row, size_t limit, std::u16string_view text, uint8_t attribute);

// Wraps the text to `width` and writes at most `lineLimit` of its lines.
void DrawWrappedText(size_t column, size_t row, size_t width, size_t lineLimit, std::u16string_view text,
                     uint8_t attribute);

// Blanks a rectangle, keeping off the screen's last row and last column. Here attribute 0 is black on black.
void FillScreenRect(size_t column, size_t row, size_t width, size_t height, uint8_t attribute);

// A single-line frame in the colours that its cells have.
void DrawBoxFrame(size_t column, size_t row, size_t width, size_t height);

// A line across such a frame, joined to its sides.
void DrawBoxDivider(size_t column, size_t row, size_t width);

void DrawBox(size_t column, size_t row, size_t width, size_t height, uint8_t attribute, bool framed, bool shadowed);
