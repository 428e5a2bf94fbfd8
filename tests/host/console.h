// The keyboard, the text console and the graphics output. None is there until the test connects it. As in the guest's
// firmware, input and output have different handles; unlike there, text is not drawn into the frame buffer.
#pragma once

#include <string>
#include <vector>

#include "platform/uefi/console.h"
#include "platform/uefi/graphics.h"
#include "tests/host/paths.h"

namespace host {

struct ScreenSize {
    uint32_t width;
    uint32_t height;

    bool operator==(const ScreenSize&) const = default;
};

// Simple Text Input and its extended form, on the console-in handle.
void ConnectKeyboard();
// A mode of 0 x 0 is refused. Mode 0 is set.
void ConnectTextOutput(std::vector<ScreenSize> modes = {{80, 25}, {0, 0}, {100, 31}});
// On a PCI device's handle, which is returned. Mode 0 is set.
EFI_HANDLE ConnectGraphics(std::vector<ScreenSize> modes = {{1024, 768}, {800, 600}, {640, 480}});
// All three.
void ConnectConsoles();

// These only queue the key. `modifiers` are EFI_..._PRESSED bits.
void PressKey(uint16_t scanCode, uint32_t modifiers = 0);
void PressCharacter(char16_t character, uint32_t modifiers = 0);
void QueueKey(const EFI_KEY_DATA& key);
size_t QueuedKeyCount();

struct TextCell {
    char16_t character;
    uint8_t attribute;
};

TextCell CellAt(size_t column, size_t row);
// In UTF-8, without trailing blanks.
std::string ScreenRow(size_t row);
// All rows, each ending in a line feed.
std::string ScreenText();
bool ScreenShows(std::string_view text);
// The first cell of the text's first occurrence; ends the test when it is not shown.
TextCell CellOf(std::string_view text);

ScreenSize FrameSize();
// 0xRRGGBB.
uint32_t PixelAt(uint32_t x, uint32_t y);
const std::vector<EFI_GRAPHICS_OUTPUT_BLT_PIXEL>& FramePixels();
void SaveFrameAsPng(const std::filesystem::path& path);

struct BltArea {
    size_t x;
    size_t y;
    size_t width;
    size_t height;
};

// The areas of the frame that Blt wrote, in order. The display keeps only the latest few thousand: a test clears them
// before the step that it watches, and taking them fails the test when some have been dropped since.
void ClearWrittenAreas();
[[nodiscard]] std::vector<BltArea> TakeWrittenAreas();
// The latest one is always kept.
BltArea LastWrittenArea();

} // namespace host
