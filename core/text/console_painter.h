// Sends rows of the screen buffer to the console. The console is slow, so as little as possible is sent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/text/text_screen.h"
#include "platform/uefi/console.h"

// Lives for one flush: it remembers the attribute and the cursor that it gave the console.
class ConsolePainter {
public:
    ConsolePainter(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL& console, const SCREEN_BUFFER& wanted, const SCREEN_BUFFER& shown)
        : m_console(console), m_wanted(wanted), m_shown(shown) {}

    void PaintRow(size_t row);

private:
    // Cell indexes; the end is excluded.
    struct Cells {
        size_t begin;
        size_t end;
    };

    size_t NextGlyph(size_t cell) const;
    Cells RunAt(size_t cell, size_t rowEnd) const;
    bool HasSameAttributes(Cells cells) const;
    bool HasSameCharacters(Cells cells) const;
    std::optional<Cells> FindChangedGlyphs(Cells run) const;
    size_t PaintRun(Cells run);
    void Send(Cells cells);

    EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL& m_console;
    const SCREEN_BUFFER& m_wanted;
    const SCREEN_BUFFER& m_shown;
    std::optional<uint8_t> m_attribute;
    size_t m_cursorCell = 0;
};
