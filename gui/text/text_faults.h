// Texts that do not show whole: a character that no loaded font has, and a text that its box cuts or clips. Each is
// logged once ("Text: …" lines), so that a look at a screen in a new language can be checked from the log alone.
#pragma once

#include <string_view>

// No font, the fallbacks included, has a glyph for `character`; it shows as a placeholder. Logged once a character.
void ReportMissingGlyph(char32_t character, std::u16string_view text);

// Part of `text` is not drawn, or is drawn outside its view. Logged once a text.
void ReportCutText(std::u16string_view text);
