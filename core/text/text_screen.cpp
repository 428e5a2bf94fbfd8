#include "core/text/text_screen.h"

#include <algorithm>
#include <optional>

#include "core/post/consoles.h"
#include "core/text/console_painter.h"
#include "core/text/text_colors.h"
#include "platform/uefi/console.h"
#include "platform/uefi/graphics.h"
#include "platform/uefi/services.h"

PoolPtr<SCREEN_BUFFER> gScreenBuffer;
PoolPtr<SCREEN_BUFFER> gScreenShadow;
size_t gScreenColumns = SCREEN_MAX_COLUMNS;
size_t gScreenRows = SCREEN_MAX_ROWS;

namespace {

struct RowRange {
    size_t first;
    size_t last;
};

std::optional<RowRange> gDirtyRows;

void Blank(SCREEN_BUFFER* buffer) {
    if (buffer) {
        buffer->attribute.fill(TEXT_LIGHT_GRAY);
        buffer->character.fill(u' ');
    }
}

void CopyCells(const SCREEN_BUFFER& source, SCREEN_BUFFER& target, size_t firstCell, size_t count) {
    for (size_t cell = firstCell; cell < std::min(firstCell + count, SCREEN_CELLS); cell++) {
        target.attribute[cell] = source.attribute[cell];
        target.character[cell] = source.character[cell];
    }
}

std::optional<size_t> FindTextMode(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL& console) {
    for (int32_t mode = 0; mode < console.Mode->MaxMode; mode++) {
        size_t columns = 0;
        size_t rows = 0;
        if (!EFI_ERROR(console.QueryMode(&console, mode, &columns, &rows)) && columns == gScreenColumns &&
            rows == gScreenRows) {
            return mode;
        }
    }
    return std::nullopt;
}

} // namespace

EFI_STATUS AllocateScreenBuffers() {
    gScreenShadow = MakePoolObject<SCREEN_BUFFER>();
    gScreenBuffer = MakePoolObject<SCREEN_BUFFER>();
    if (!gScreenShadow || !gScreenBuffer) {
        FreeScreenBuffers();
        return EFI_OUT_OF_RESOURCES;
    }
    ClearScreenBuffer();
    return EFI_SUCCESS;
}

void FreeScreenBuffers() {
    gScreenBuffer.reset();
    gScreenShadow.reset();
}

void ClearScreenBuffer() {
    if (gScreenBuffer) {
        gScreenBuffer->tag = SCREEN_TAG_LIVE;
        Blank(gScreenBuffer.get());
    }
}

void ClearScreen() {
    ClearScreenBuffer();
    if (EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = gST->ConOut) {
        console->EnableCursor(console, false);
        console->SetAttribute(console, TEXT_LIGHT_GRAY);
        console->ClearScreen(console);
        // Otherwise a box drawn again where it stood before would count as shown and never be sent.
        Blank(gScreenShadow.get());
    }
    MarkWholeScreenDirty();
}

void ClearGraphicsScreen() {
    if (!gGraphicsOutput) {
        return;
    }
    EFI_GRAPHICS_OUTPUT_BLT_PIXEL black{};
    const auto& mode = *gGraphicsOutput->Mode->Info;
    gGraphicsOutput->Blt(gGraphicsOutput, &black, EfiBltVideoFill, 0, 0, 0, 0, mode.HorizontalResolution,
                         mode.VerticalResolution, 0);
}

PoolPtr<SCREEN_BUFFER> SaveScreen() {
    PoolPtr<SCREEN_BUFFER> copy = gScreenBuffer ? MakePoolObject<SCREEN_BUFFER>() : nullptr;
    if (copy) {
        *copy = *gScreenBuffer;
        copy->tag = SCREEN_TAG_SAVED;
    }
    return copy;
}

void RestoreScreen(PoolPtr<SCREEN_BUFFER> copy) {
    if (!copy || copy->tag != SCREEN_TAG_SAVED || !gScreenBuffer) {
        return;
    }
    CopyCells(*copy, *gScreenBuffer, 0, SCREEN_CELLS);
    // Anybody may have written to the console meanwhile, so no cell counts as shown.
    gScreenShadow->attribute.fill(0);
    gScreenShadow->character.fill(0);
    MarkWholeScreenDirty();
    FlushScreen();
}

void RestoreScreenArea(const SCREEN_BUFFER& copy, size_t column, size_t row, size_t width, size_t height) {
    if (!gScreenBuffer || height == 0) {
        return;
    }
    for (size_t line = row; line < row + height; line++) {
        CopyCells(copy, *gScreenBuffer, ScreenCell(column, line), width);
    }
    MarkScreenRowsDirty(row, row + height - 1);
}

void MarkScreenRowsDirty(size_t firstRow, size_t lastRow) {
    const RowRange marked = gDirtyRows.value_or(RowRange{firstRow, lastRow});
    gDirtyRows = {std::min({marked.first, firstRow, lastRow}), std::max({marked.last, firstRow, lastRow})};
}

void MarkWholeScreenDirty() {
    MarkScreenRowsDirty(0, gScreenRows - 1);
}

void FlushScreen() {
    if (!gDirtyRows || !gST->ConOut || !gScreenBuffer) {
        return;
    }
    const RowRange rows = *gDirtyRows;
    gDirtyRows.reset();

    ConsolePainter painter(*gST->ConOut, *gScreenBuffer, *gScreenShadow);
    for (size_t row = rows.first; row <= rows.last && row < gScreenRows; row++) {
        if (ScreenCell(0, row + 1) > SCREEN_CELLS) {
            break;
        }
        painter.PaintRow(row);
        CopyCells(*gScreenBuffer, *gScreenShadow, ScreenCell(0, row), gScreenColumns);
    }
}

EFI_STATUS SetScreenTextMode() {
    EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = gST->ConOut;
    if (!console) {
        return EFI_SUCCESS;
    }
    console->Reset(console, false);
    Blank(gScreenShadow.get());

    const std::optional<size_t> mode = FindTextMode(*console);
    if (mode && !EFI_ERROR(console->SetMode(console, *mode))) {
        return EFI_SUCCESS;
    }
    gScreenColumns = SCREEN_FALLBACK_COLUMNS;
    gScreenRows = SCREEN_FALLBACK_ROWS;
    return console->SetMode(console, 0);
}
