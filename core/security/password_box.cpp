#include "core/security/password_box.h"

#include <algorithm>
#include <optional>

#include "core/hooks/hooks.h"
#include "core/post/consoles.h"
#include "core/post/key_input.h"
#include "core/post/post_services.h"
#include "core/strings/hii_strings.h"
#include "core/text/text_drawing.h"
#include "core/text/text_layout.h"
#include "platform/hardware.h"
#include "platform/protocol.h"
#include "resources/strings/post.h"

namespace {

constexpr uint8_t BOX_ATTRIBUTE = TEXT_WHITE | TEXT_ON_BLUE;
constexpr uint8_t FIELD_ATTRIBUTE = TEXT_BLUE | TEXT_ON_LIGHT_GRAY;

constexpr size_t BOX_INDENT = 2; // a border and a blank
constexpr size_t TITLE_PADDING = 6;
constexpr size_t SCREEN_MARGIN = 2;
constexpr size_t ROWS_BELOW_TITLE = 4;

void TakeOverScreen() {
    SetConsoleScreenMode(CONSOLE_SCREEN_TEXT);
    const std::optional<TextModeSize> mode = QueryTextModeOrFallBack();
    if (mode && (mode->columns != gScreenColumns || mode->rows != gScreenRows)) {
        SetScreenTextMode();
    }
    ClearGraphicsScreen();
    ClearScreen();
}

void FlushRow(size_t row) {
    MarkScreenRowsDirty(row, row);
    FlushScreen();
}

void ShowCursor(bool visible) {
    if (gST->ConOut != nullptr) {
        gST->ConOut->EnableCursor(gST->ConOut, visible);
    }
}

void DrawField(FieldPosition field, size_t width, size_t typed) {
    FillScreenRect(field.column, field.row, width, 1, FIELD_ATTRIBUTE);
    WriteScreenGlyphs(field.column, field.row, u'*', typed, TEXT_KEEP_COLORS);
    FlushRow(field.row);
    if (gST->ConOut != nullptr) {
        gST->ConOut->SetCursorPosition(gST->ConOut, field.column + std::min(typed, width - 1), field.row);
    }
    ShowCursor(true);
}

// Like every other reader of the keyboard it drops what waits behind the key, so that a held key does not repeat.
bool TryReadKey(KEY_CODE_RECORD& key) {
    if (KEY_CODE_INPUT_PROTOCOL* input = FindKeyCodeInput()) {
        return !EFI_ERROR(TakeKeyCode(*input, key));
    }
    auto* input = HandleProtocol<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(gST->ConsoleInHandle);
    EFI_KEY_DATA data{};
    if (input == nullptr || EFI_ERROR(input->ReadKeyStrokeEx(input, &data))) {
        return false;
    }
    key = {data.Key.ScanCode, data.Key.UnicodeChar, data.KeyState.KeyShiftState, data.KeyState.KeyToggleState};
    return !key.IsPartial();
}

// The box may have been drawn before there was a console. Once one arrives it shows what is waiting for the keys.
KEY_CODE_RECORD WaitForKey() {
    KEY_CODE_RECORD key{};
    while (!TryReadKey(key)) {
        FlushScreen();
        CpuPause();
    }
    return key;
}

KEY_CODE_RECORD TakeNextKey(KeptKey& kept) {
    if (!kept.value) {
        return WaitForKey();
    }
    const KEY_CODE_RECORD key = *kept.value;
    // Overwritten before it is let go, so that no typed key stays behind in the kept bytes.
    kept.value = KEY_CODE_RECORD{};
    kept.value.reset();
    return key;
}

bool ClosesMessage(const KEY_CODE_RECORD& key) {
    return key.UnicodeChar == CHAR_CARRIAGE_RETURN || (key.UnicodeChar == 0 && key.ScanCode == SCAN_ESC);
}

void DrawMessage(size_t width, const PoolString& text, FieldPosition position) {
    FillScreenRect(position.column, position.row, width, 1, BOX_ATTRIBUTE);
    WriteScreenString(position.column, position.row, TextView(text), TEXT_KEEP_COLORS);
    FlushRow(position.row);
}

void Erase(FieldPosition position, size_t columns) {
    WriteScreenGlyphs(position.column, position.row, u' ', columns, TEXT_KEEP_COLORS);
    FlushRow(position.row);
}

EFI_STATUS EditField(std::span<char16_t> text, FieldPosition field, KeptKey& first) {
    for (size_t length = 0;;) {
        DrawField(field, text.size(), length);
        const KEY_CODE_RECORD key = TakeNextKey(first);
        const char16_t character = key.UnicodeChar;
        if (character == CHAR_CARRIAGE_RETURN) {
            return EFI_SUCCESS;
        }
        if (character == 0 && key.ScanCode == SCAN_ESC) {
            std::fill(text.begin(), text.end(), 0);
            return EFI_ABORTED;
        }
        if (character == 0 && key.ScanCode == SCAN_NULL) {
            RunHook(HOOK_INPUT_REJECTED);
        } else if (character == CHAR_BACKSPACE && length > 0) {
            text[--length] = 0;
        } else if (character >= u' ' && character <= u'~' && length < text.size()) {
            text[length++] = character;
        }
    }
}

} // namespace

FieldPosition DrawPasswordBox(EFI_STRING_ID titleId, size_t width) {
    if (const auto* replacement = FindPostScreenOverride()) {
        FieldPosition field;
        replacement->DrawPasswordBox(titleId, width, &field.column, &field.row);
        return field;
    }
    TakeOverScreen();

    const PoolString title = titleId != INVALID_STRING_ID ? GetEngineString(titleId) : nullptr;
    const size_t wanted = std::max(width + 2 * BOX_INDENT, title ? TextColumns(TextView(title)) + TITLE_PADDING : 0);
    const size_t boxWidth = std::min(wanted, gScreenColumns - SCREEN_MARGIN);
    const size_t titleRows = (wanted + boxWidth - 1) / boxWidth;
    const size_t top = (gScreenRows - ROWS_BELOW_TITLE - 1) / 2;
    const size_t left = (gScreenColumns - SCREEN_MARGIN - boxWidth) / 2;

    DrawBox(left, top, boxWidth, titleRows + ROWS_BELOW_TITLE, BOX_ATTRIBUTE, true, false);
    DrawWrappedText(left + BOX_INDENT, top, boxWidth - BOX_INDENT - 1, titleRows, TextView(title), TEXT_KEEP_COLORS);
    FlushScreen();
    return {left + BOX_INDENT, top + titleRows + 1};
}

void ShowPasswordMessage(size_t width, EFI_STRING_ID textId, FieldPosition position, AfterMessage after) {
    if (const auto* replacement = FindPostScreenOverride()) {
        replacement->ShowPasswordMessage(width, textId, position.column, position.row,
                                         after == AfterMessage::WaitForEnter);
        return;
    }
    const PoolString text = GetEngineString(textId);
    DrawMessage(width, text, position);
    if (after == AfterMessage::WaitForEnter) {
        while (ReadConsoleCharacter() != CHAR_CARRIAGE_RETURN) {
        }
        Erase(position, TextColumns(TextView(text)));
    }
}

void ShowPasswordMessageUntilTypedAgain(size_t width, EFI_STRING_ID textId, FieldPosition position, KeptKey& next) {
    if (const auto* replacement = FindPostScreenOverride()) {
        replacement->ShowPasswordMessage(width, textId, position.column, position.row, true);
        return;
    }
    const PoolString text = GetEngineString(textId);
    const PoolString hint = GetEngineString(STRING_TYPE_PASSWORD_AGAIN);
    const FieldPosition hintPosition{position.column, position.row + 1};
    DrawMessage(width, text, position);
    WriteScreenString(hintPosition.column, hintPosition.row, TextView(hint), TEXT_KEEP_COLORS);
    FlushRow(hintPosition.row);
    if (const KEY_CODE_RECORD key = WaitForKey(); !ClosesMessage(key)) {
        next.value = key;
    }
    // In some languages the message is wider than the field that the next entry draws over it.
    Erase(position, std::max(width, TextColumns(TextView(text))));
    Erase(hintPosition, TextColumns(TextView(hint)));
}

EFI_STATUS ReadPasswordText(std::span<char16_t> buffer, FieldPosition position, KeptKey& first) {
    std::fill(buffer.begin(), buffer.end(), 0);
    const std::span<char16_t> text = buffer.first(buffer.size() - 1);
    if (const auto* replacement = FindPostScreenOverride()) {
        return replacement->ReadPasswordText(text.data(), text.size(), position.column, position.row, 0);
    }
    const EFI_STATUS status = EditField(text, position, first);
    ShowCursor(false);
    ResetConsoleInput();
    return status;
}

ScopedScreenContents::~ScopedScreenContents() {
    if (m_saved && gScreenBuffer) {
        gScreenBuffer->attribute = m_saved->attribute;
        gScreenBuffer->character = m_saved->character;
    }
}
