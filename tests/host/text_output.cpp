/*
 * Emulates a UEFI text console in memory: the protocol functions write characters into a grid of
 * cells, and the functions at the end let tests look up what the grid holds. ConnectTextOutput has
 * to come first, since it sets the list of modes, builds the grid through SetMode and publishes
 * the protocol in the system table. From then on text lands at the cursor kept in gMode, in the
 * attribute kept there, while the lookups read only gRows. The protocol pointer selects nothing,
 * so a process has one console.
 */
#include "tests/host/console.h"
#include "tests/host/firmware.h"

namespace host {
namespace {

using Output = EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL;

// These switch the console between narrow and wide glyphs and take no cell.
constexpr char16_t NARROW_CHAR = 0xFFF0;
constexpr char16_t WIDE_CHAR = 0xFFF1;

// A width of 0 marks a mode number that is counted in MaxMode but refused by QueryMode and
// SetMode.
std::vector<ScreenSize> gModes;
EFI_SIMPLE_TEXT_OUTPUT_MODE gMode{.Attribute = EFI_LIGHTGRAY};
// Indexed by row, then column. All rows have the width of the current mode, so gRows[0] can stand
// for any of them.
std::vector<std::vector<TextCell>> gRows;

std::vector<TextCell> BlankRow() {
    // Builds `width` copies of one space in the current attribute, so cleared and scrolled-in rows
    // take the background that is set at that moment.
    return {gModes[gMode.Mode].width, {u' ', static_cast<uint8_t>(gMode.Attribute)}};
}

// Moves down without touching the column. In a mode of 25 rows the cursor goes from row 23 to 24;
// from row 24 it stays there and the top row is dropped instead.
void LineFeed() {
    if (gMode.CursorRow + 1U < gRows.size()) {
        ++gMode.CursorRow;
        return;
    }
    gRows.erase(gRows.begin());
    gRows.push_back(BlankRow());
}

void Put(char16_t character) {
    gRows[gMode.CursorRow][gMode.CursorColumn] = {character, static_cast<uint8_t>(gMode.Attribute)};
    // Wraps as soon as the last cell is filled: at width 80 a character in column 79 puts the
    // cursor in column 0 of the next row. The cursor is thus always on a valid cell for the next
    // Put, and filling the bottom right cell scrolls at once.
    if (static_cast<size_t>(++gMode.CursorColumn) == gRows[0].size()) {
        gMode.CursorColumn = 0;
        LineFeed();
    }
}

EFI_STATUS EFIAPI OutputString(Output*, const char16_t* text) {
    for (const char16_t character : std::u16string_view(text)) {
        // Carriage return and line feed act separately, so a new line at the left edge needs both.
        // Backspace only moves the cursor, leaves the cell as it is and stops at column 0.
        if (character == CHAR_CARRIAGE_RETURN)
            gMode.CursorColumn = 0;
        else if (character == CHAR_LINEFEED)
            LineFeed();
        else if (character == CHAR_BACKSPACE)
            gMode.CursorColumn = std::max(gMode.CursorColumn - 1, 0);
        else if (character != NARROW_CHAR && character != WIDE_CHAR)
            Put(character);
    }
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI TestString(Output*, const char16_t*) {
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI QueryMode(Output*, size_t mode, size_t* columns, size_t* rows) {
    if (mode >= gModes.size() || gModes[mode].width == 0)
        return EFI_UNSUPPORTED;
    *columns = gModes[mode].width;
    *rows = gModes[mode].height;
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ClearScreen(Output*) {
    gRows.assign(gModes[gMode.Mode].height, BlankRow());
    gMode.CursorColumn = gMode.CursorRow = 0;
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetMode(Output* output, size_t mode) {
    if (mode >= gModes.size() || gModes[mode].width == 0)
        return EFI_UNSUPPORTED;
    // Set before ClearScreen, which takes the new grid's size from it.
    gMode.Mode = static_cast<int32_t>(mode);
    return ClearScreen(output);
}

EFI_STATUS EFIAPI SetAttribute(Output*, size_t attribute) {
    constexpr size_t ATTRIBUTE_MASK = 0x7F;
    // Seven bits hold the foreground (low four) and the background (next three), so 0x1F is
    // accepted and 0x80 is not. Cells already written keep their old attribute.
    if (attribute > ATTRIBUTE_MASK)
        return EFI_UNSUPPORTED;
    gMode.Attribute = static_cast<int32_t>(attribute);
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Reset(Output* output, BOOLEAN) {
    // The attribute goes first, because SetMode clears the screen in whatever attribute is
    // current.
    SetAttribute(output, EFI_LIGHTGRAY);
    return SetMode(output, 0);
}

EFI_STATUS EFIAPI SetCursorPosition(Output*, size_t column, size_t row) {
    // The row is tested first: with an empty grid that alone refuses, and gRows[0] is not touched.
    if (row >= gRows.size() || column >= gRows[0].size())
        return EFI_UNSUPPORTED;
    gMode.CursorColumn = static_cast<int32_t>(column);
    gMode.CursorRow = static_cast<int32_t>(row);
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI EnableCursor(Output*, BOOLEAN visible) {
    gMode.CursorVisible = visible;
    return EFI_SUCCESS;
}

Output gOutput{Reset,        OutputString, TestString,        QueryMode,    SetMode,
               SetAttribute, ClearScreen,  SetCursorPosition, EnableCursor, &gMode};

std::u16string RowCharacters(size_t row) {
    std::u16string text;
    for (const TextCell& cell : gRows.at(row))
        text += cell.character;
    return text;
}

} // namespace

// The first mode has to be usable, since SetMode refuses an empty list or a zero width and would
// then build no grid.
void ConnectTextOutput(std::vector<ScreenSize> modes) {
    gModes = std::move(modes);
    gMode.MaxMode = static_cast<int32_t>(gModes.size());
    SetMode(&gOutput, 0);
    gST->ConOut = &gOutput;
    InstallProtocol(&gST->ConsoleOutHandle, &gOutput);
}

TextCell CellAt(size_t column, size_t row) {
    return gRows.at(row).at(column);
}

std::string ScreenRow(size_t row) {
    const std::u16string text = RowCharacters(row);
    // For a blank row find_last_not_of gives npos, and adding 1 wraps to 0, which leaves an empty
    // string.
    return ToUtf8(text.substr(0, text.find_last_not_of(u' ') + 1));
}

std::string ScreenText() {
    std::string text;
    for (size_t row = 0; row < gRows.size(); ++row)
        text += ScreenRow(row) + "\n";
    return text;
}

bool ScreenShows(std::string_view text) {
    return ScreenText().find(text) != std::string::npos;
}

// Searches row by row from the top, so text that wraps onto a second row is not found. The search
// runs in UTF-16, where an index is also a column; in UTF-8 an earlier non-ASCII character would
// shift it.
TextCell CellOf(std::string_view text) {
    for (size_t row = 0; row < gRows.size(); ++row) {
        if (const size_t column = RowCharacters(row).find(ToUtf16(text)); column != std::u16string::npos)
            return CellAt(column, row);
    }
    Fatal("\"" + std::string(text) + "\" is not on the screen:\n" + ScreenText());
}

} // namespace host
