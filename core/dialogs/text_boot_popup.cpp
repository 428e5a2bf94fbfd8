// The plain boot-device popup, which needs nothing but the text screen and ConIn.
#include <algorithm>

#include "core/dialogs/boot_popup.h"
#include "core/hooks/hooks.h"
#include "core/post/key_input.h"
#include "core/strings/hii_strings.h"
#include "core/text/text_drawing.h"
#include "platform/text.h"
#include "platform/uefi/console.h"
#include "platform/uefi/services.h"
#include "resources/strings/text_mode.h"

namespace {

constexpr size_t BOX_LEFT = 17;
constexpr size_t BOX_TOP = 7;
constexpr size_t BOX_WIDTH = 35;
constexpr size_t TITLE_COLUMN = 30;
constexpr size_t NAME_COLUMN = 20;
constexpr size_t ARROW_COLUMN = 50;
constexpr size_t FIRST_NAME_ROW = 10;
constexpr size_t MAX_VISIBLE_ROWS = 8;
constexpr size_t MAX_NAME_COLUMNS = 28;

class BootPopupView {
public:
    BootPopupView();

    void Draw() const;
    void MovePopupHighlight(bool up);
    uint16_t Choice() const { return m_entries.empty() ? BOOT_POPUP_USE_DEFAULTS : m_entries[m_selected].MenuIndex; }

private:
    size_t VisibleRows() const { return std::min(m_entries.size(), MAX_VISIBLE_ROWS); }
    void UpdatePopupScrollMarks() const;

    PoolArray<BOOT_POPUP_ENTRY> m_entries; // those that have a name
    size_t m_selected = 0;
    size_t m_firstShown = 0;
};

BootPopupView::BootPopupView() {
    for (const BOOT_POPUP_ENTRY& entry : gBootPopupList) {
        if (entry.Name && !m_entries.Append(entry)) {
            return;
        }
    }
}

void BootPopupView::Draw() const {
    DrawBox(BOX_LEFT, BOX_TOP, BOX_WIDTH, VisibleRows() + 4, TEXT_LIGHT_GRAY, true, false);
    WriteScreenString(TITLE_COLUMN, BOX_TOP + 1, TextView(GetEngineString(STRING_BOOT_POPUP_BOX_TITLE)), TEXT_WHITE);
    DrawBoxDivider(BOX_LEFT, BOX_TOP + 2, BOX_WIDTH);
    for (size_t line = 0; line < VisibleRows(); line++) {
        const size_t index = m_firstShown + line;
        WriteShortenedString(NAME_COLUMN, FIRST_NAME_ROW + line, MAX_NAME_COLUMNS, m_entries[index].Name,
                             index == m_selected ? TEXT_WHITE : TEXT_LIGHT_GRAY);
    }
    UpdatePopupScrollMarks();
    MarkWholeScreenDirty();
    FlushScreen();
}

void BootPopupView::UpdatePopupScrollMarks() const {
    if (m_firstShown > 0) {
        WriteScreenChar(GLYPH_ARROW_UP, ScreenCell(ARROW_COLUMN, FIRST_NAME_ROW));
    }
    if (m_firstShown + VisibleRows() < m_entries.size()) {
        WriteScreenChar(GLYPH_ARROW_DOWN, ScreenCell(ARROW_COLUMN, FIRST_NAME_ROW + VisibleRows() - 1));
    }
}

void BootPopupView::MovePopupHighlight(bool up) {
    if (up && m_selected > 0) {
        m_selected--;
        m_firstShown = std::min(m_firstShown, m_selected);
    } else if (!up && m_selected + 1 < m_entries.size()) {
        m_selected++;
        m_firstShown += m_selected == m_firstShown + VisibleRows() ? 1 : 0;
    }
}

// Keys that were typed ahead are dropped, so that a held key does not choose for the user.
EFI_INPUT_KEY ReadFreshKey(EFI_SIMPLE_TEXT_INPUT_PROTOCOL& input) {
    EFI_INPUT_KEY key{};
    while (!EFI_ERROR(input.ReadKeyStroke(&input, &key))) {
    }
    do {
        WaitForConsoleKey();
    } while (EFI_ERROR(input.ReadKeyStroke(&input, &key)));
    return key;
}

} // namespace

void ShowTextBootPopup() {
    gBootPopupChoice = BOOT_POPUP_USE_DEFAULTS;
    if (!gST->ConOut || !gST->ConIn) {
        return;
    }
    SetScreenTextMode();
    ClearGraphicsScreen();
    ClearScreen();
    if (EFI_ERROR(AllocateScreenBuffers())) {
        return;
    }

    BootPopupView view;
    for (;;) {
        view.Draw();
        const EFI_INPUT_KEY key = ReadFreshKey(*gST->ConIn);
        if (key.ScanCode == SCAN_ESC) {
            RunHook(HOOK_BEFORE_DEFAULT_BOOT);
            return;
        }
        if (key.UnicodeChar == u'\r') {
            gBootPopupChoice = view.Choice();
            return;
        }
        if (key.ScanCode == SCAN_UP || key.ScanCode == SCAN_DOWN) {
            view.MovePopupHighlight(key.ScanCode == SCAN_UP);
        }
    }
}
