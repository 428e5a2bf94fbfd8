#include "forms/text/popups/popup_edit_object.h"

#include <algorithm>

#include "core/hooks/hooks.h"
#include "core/text/color_escapes.h"
#include "core/text/text_drawing.h"
#include "core/text/text_layout.h"
#include "platform/uefi/console.h"
#include "platform/uefi/services.h"

namespace {

constexpr char16_t MASK_CHARACTER = u'*';
constexpr size_t SCREEN_MARGIN = 10;
constexpr size_t BOX_PADDING = 4;

} // namespace

EFI_STATUS PopupEditObject::Run(PoolString title, EditBuffer& text, EditMode mode) {
    if (!ActionObject::HasKeyboard()) {
        return EFI_NOT_READY;
    }
    const ScopedCursorVisibility cursor;
    PopupEditObject popup(text, mode);
    popup.SetTitle(StripColorEscapes(title.get()));
    popup.Layout();
    popup.SaveScreenBehind();

    ActionObject action;
    while (popup.m_outcome == EFI_NOT_READY) {
        popup.Draw();
        FlushScreen();
        popup.PlaceCursor(true);
        if (action.NextAction()) {
            popup.HandleAction(action);
        }
    }
    return popup.m_outcome;
}

void PopupEditObject::Layout() {
    const size_t wanted = std::max(TextColumns(TextView(m_title)), m_text.MaxLength()) + BOX_PADDING;
    m_width = std::min(wanted, gScreenColumns - SCREEN_MARGIN);
    const size_t titleRows = std::max<size_t>(CountWrappedLines(TextView(m_title), m_width - 3), 1);
    m_height = titleRows + EditRows() + 1;
}

size_t PopupEditObject::EditRows() const {
    return std::min(m_text.MaxLength() / (m_width - 2) + 1, gScreenRows / 2);
}

void PopupEditObject::DrawTitle(size_t row) const {
    DrawWrappedText(m_left + 2, row, m_width - 3, m_height - EditRows() - 1, TextView(m_title), TEXT_KEEP_COLORS);
}

EFI_STATUS PopupEditObject::Draw() {
    PopupObject::Draw();
    const size_t bottomBorder = m_top + m_height - 1;
    std::u16string_view rest = m_text.Text();
    for (size_t row = bottomBorder - EditRows(); row < bottomBorder; row++) {
        const std::u16string_view line = CutToColumns(rest, m_width - 2);
        DrawEditLine(row, line, Attribute());
        rest.remove_prefix(line.size());
        if (rest.empty() && TextColumns(line) < m_width - 2) {
            break;
        }
    }
    return EFI_SUCCESS;
}

void PopupEditObject::DrawEditLine(size_t row, std::u16string_view line, uint8_t attribute) {
    const size_t column = m_left + 1;
    if (m_mode == EditMode::Masked) {
        WriteScreenGlyphs(column, row, MASK_CHARACTER, line.size(), attribute);
        m_cursorColumn = column + line.size();
    } else {
        WriteScreenString(column, row, line, attribute);
        m_cursorColumn = column + TextColumns(line);
    }
    m_cursorRow = row;
}

void PopupEditObject::PlaceCursor(bool visible) const {
    if (EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = gST->ConOut) {
        const auto& mode = *console->Mode;
        // A serial terminal would otherwise be sent the same cursor twenty times a second.
        if (size_t(mode.CursorColumn) == m_cursorColumn && size_t(mode.CursorRow) == m_cursorRow &&
            bool(mode.CursorVisible) == visible) {
            return;
        }
        console->SetAttribute(console, Attribute());
        console->SetCursorPosition(console, m_cursorColumn, m_cursorRow);
        console->EnableCursor(console, visible);
    }
}

EFI_STATUS PopupEditObject::HandleAction(ActionObject& action) {
    if (!action.IsKey() && !action.IsMouse()) {
        return EFI_UNSUPPORTED;
    }
    ActionCode code = action.Code();
    if (action.IsMouse() && (code == ACTION_CLICK || code == ACTION_SELECT) && !Contains(action.Mouse())) {
        code = ACTION_ESCAPE;
    }

    switch (code) {
    case ACTION_LEFT:
    case ACTION_RIGHT:
    case ACTION_UP:
    case ACTION_DOWN:
    case ACTION_NEXT_FIELD:
        break;
    case ACTION_SELECT:
        m_editing = false;
        m_outcome = EFI_SUCCESS;
        break;
    case ACTION_ESCAPE:
        if (m_editing) {
            m_text.Undo();
        }
        m_editing = false;
        m_outcome = EFI_ABORTED;
        break;
    case ACTION_BACKSPACE:
        BeginEditing();
        m_text.RemoveLast();
        break;
    default:
        TypeKey(action);
    }
    return EFI_SUCCESS;
}

void PopupEditObject::BeginEditing() {
    if (!m_editing) {
        m_text.KeepForUndo();
        m_editing = true;
    }
}

void PopupEditObject::TypeKey(const ActionObject& action) {
    if (!action.IsKey() || action.IsSilentKey()) {
        return;
    }
    // A password must be one that can be typed again whatever the keyboard layout.
    const char16_t character = action.Key().UnicodeChar;
    if (character < u' ' || (m_mode == EditMode::Masked && character > u'~') || m_text.IsFull()) {
        RunHook(HOOK_INPUT_REJECTED);
        return;
    }
    BeginEditing();
    m_text.Append(character);
}

ScopedCursorVisibility::ScopedCursorVisibility() : m_wasVisible(gST->ConOut && gST->ConOut->Mode->CursorVisible) {}

ScopedCursorVisibility::~ScopedCursorVisibility() {
    if (gST->ConOut) {
        gST->ConOut->EnableCursor(gST->ConOut, m_wasVisible);
    }
}
