// The character-cell screen in memory. Callers draw into it, mark the rows that they changed, and flush.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/pool.h"
#include "platform/uefi/types.h"

inline constexpr size_t SCREEN_MAX_COLUMNS = 100;
inline constexpr size_t SCREEN_MAX_ROWS = 31;
inline constexpr size_t SCREEN_FALLBACK_COLUMNS = 80;
inline constexpr size_t SCREEN_FALLBACK_ROWS = 24;
inline constexpr size_t SCREEN_CELLS = SCREEN_MAX_COLUMNS * SCREEN_MAX_ROWS;

inline constexpr uint32_t SCREEN_TAG_LIVE = 0x54434153;  // "SACT"
inline constexpr uint32_t SCREEN_TAG_SAVED = 0x56415353; // "SSAV"

// A cell is at row * gScreenColumns + column. A wide glyph stands in the first of its two cells.
struct SCREEN_BUFFER {
    uint32_t tag;
    std::array<uint8_t, SCREEN_CELLS> attribute;
    std::array<char16_t, SCREEN_CELLS> character;
};

// What is being drawn, and what the console shows. Without them all drawing does nothing.
extern PoolPtr<SCREEN_BUFFER> gScreenBuffer;
extern PoolPtr<SCREEN_BUFFER> gScreenShadow;

// The size in use. It must not hold more than SCREEN_CELLS cells; what lies beyond them is not drawn.
extern size_t gScreenColumns;
extern size_t gScreenRows;

inline size_t ScreenCell(size_t column, size_t row) {
    return row * gScreenColumns + column;
}

EFI_STATUS AllocateScreenBuffers();
void FreeScreenBuffers();

// Blanks the live buffer only.
void ClearScreenBuffer();

// Blanks the live buffer and the console.
void ClearScreen();

// Fills the graphics output with black.
void ClearGraphicsScreen();

// A copy of the live buffer; null when out of memory.
PoolPtr<SCREEN_BUFFER> SaveScreen();

// Shows a copy made by SaveScreen again. Anything else is ignored.
void RestoreScreen(PoolPtr<SCREEN_BUFFER> copy);

// Takes a rectangle of such a copy back, marks its rows and leaves the rest of the screen alone.
void RestoreScreenArea(const SCREEN_BUFFER& copy, size_t column, size_t row, size_t width, size_t height);

// Both rows are included.
void MarkScreenRowsDirty(size_t firstRow, size_t lastRow);
void MarkWholeScreenDirty();

// Sends the console what differs from the shadow in the marked rows.
void FlushScreen();

// Selects the console mode of gScreenColumns by gScreenRows, or else falls back to 80 by 24 in mode 0.
EFI_STATUS SetScreenTextMode();
