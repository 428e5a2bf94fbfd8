/*
 * Lays out text from the input, draws it on a 64 by 64 bitmap and aborts if a position lookup
 * returns an index past the end of the text. The first four bytes set mode, width and caret; an
 * odd byte at the end is left out.
 */
#include "gui/text/text_layout.h"
#include "platform/bytes.h"

#include "SkCanvas.h"

// The input is the line mode, the box width, the caret index and a UTF-16 text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ByteReader reader({data, size});
    CTextLayout layout;
    layout.SetMode(static_cast<LineMode>(reader.U8() % 4));
    layout.SetBox({0, 0, static_cast<float>(reader.U8()), 2000});
    layout.SetCaret(reader.U16());
    std::u16string text;
    while (reader.Remaining() >= sizeof(char16_t)) {
        text.push_back(reader.U16());
    }
    layout.SetText(text, {});

    SkBitmap bitmap;
    bitmap.allocN32Pixels(64, 64);
    SkCanvas canvas(bitmap);
    layout.Draw(canvas, SkPaint());
    layout.CountLines();
    // Runs one past the last line on purpose, so that a line number out of range is tried too.
    for (size_t line = 0; line <= layout.GetLines().size(); ++line) {
        if (std::max(layout.IndexAtX(line, 30), layout.IndexForLineMove(LineDirection::Down, line, 30)) > text.size()) {
            std::abort();
        }
    }
    return 0;
}
