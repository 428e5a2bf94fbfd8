#include "forms/text/popups/message_box_object.h"

#include <algorithm>

#include "core/post/post_state.h"
#include "core/strings/hii_strings.h"
#include "core/text/text_layout.h"
#include "forms/formsets/form_strings.h"
#include "platform/format.h"
#include "resources/strings/text_mode.h"

namespace {

constexpr size_t MAX_WIDTH = 45;
constexpr size_t MIN_WIDTH_WITH_BUTTONS = 13;
constexpr size_t TEXT_PADDING = 4;
constexpr size_t FOOTNOTE_PADDING = 8;
constexpr size_t FRAME_ROWS = 4; // a border and an empty row above and below the text
constexpr size_t BUTTON_ROWS = 2;
constexpr size_t MAX_LABEL_COLUMNS = 10;
constexpr size_t FULL_PERCENT = 100;

constexpr EFI_STRING_ID OK_LABELS[] = {STRING_OK};
constexpr EFI_STRING_ID OK_CANCEL_LABELS[] = {STRING_OK, STRING_CANCEL};
constexpr EFI_STRING_ID YES_NO_LABELS[] = {STRING_YES, STRING_NO};

uint8_t CategoryAttribute(uint32_t category) {
    switch (category & UINT8_MAX) {
    case POST_MSGBOX_COLORS_BLUE_ON_GRAY:
        return TEXT_BLUE | TEXT_ON_LIGHT_GRAY;
    case POST_MSGBOX_COLORS_GREEN:
        return TEXT_WHITE | TEXT_ON_GREEN;
    case POST_MSGBOX_COLORS_RED:
    case POST_MSGBOX_COLORS_RED_ALTERNATE:
        return TEXT_WHITE | TEXT_ON_RED;
    case POST_MSGBOX_COLORS_GRAY:
    case POST_MSGBOX_COLORS_GRAY_ALTERNATE:
        return TEXT_WHITE | TEXT_ON_LIGHT_GRAY;
    default:
        return TEXT_WHITE | TEXT_ON_BLUE;
    }
}

TextAlignment Justification(uint8_t type) {
    const uint8_t code = type >> 4;
    return code <= TEXT_ALIGN_RIGHT ? static_cast<TextAlignment>(code) : TEXT_ALIGN_CENTER;
}

// Every block stands for the same whole number of percent, so only a bar whose length goes into 100, 99 or 98 is even.
size_t CountProgressBlocks(size_t percent, size_t columns) {
    if (percent == FULL_PERCENT) {
        return columns;
    }
    size_t blocks = columns;
    while (FULL_PERCENT % blocks > 2) {
        blocks--;
    }
    const size_t percentPerBlock = FULL_PERCENT / blocks;
    return std::min((percent + percentPerBlock - 1) / percentPerBlock, columns);
}

} // namespace

MessageBoxObject::~MessageBoxObject() {
    // Repainting the whole screen, as a popup does, would wipe out the logo and any message printed meanwhile.
    if (gPostState != POST_STATE_SETUP_RUNNING) {
        EraseBox();
    }
}

EFI_STATUS MessageBoxObject::Open(const ENGINE_MESSAGE_RECORD& message, const MessageBoxStyle& style) {
    const EFI_HII_HANDLE strings = message.Strings ? message.Strings : ENGINE_PACKAGE;
    const PoolString text = GetHiiStringWithFallback(strings, message.TextId);
    m_title = message.TitleId != 0 ? GetHiiStringWithFallback(strings, message.TitleId) : nullptr;
    m_footnote = DuplicateText(TextView(style.footnote));
    if (!gScreenBuffer || !text || !m_footnote) {
        return EFI_OUT_OF_RESOURCES;
    }
    m_type = style.type;
    m_customLabels = style.customLabels;

    const uint8_t attribute = CategoryAttribute(style.colorCategory);
    SetAttributes(attribute & TEXT_FOREGROUND_MASK, attribute & TEXT_BACKGROUND_MASK);
    m_body.Initialize(MakePlaceholderRecord(CONTROL_TYPE_SUBTITLE));
    m_body.SetText(strings, message.TextId);
    m_body.SetAttributes(m_foreground, m_background);
    m_body.SetJustification(Justification(m_type));

    const size_t width = std::min(WantedWidth(TextView(text)), MAX_WIDTH);
    const size_t otherRows = FRAME_ROWS + (HasButtonRow() ? BUTTON_ROWS : 0);
    const size_t textRows = std::min(CountWrappedLines(TextView(text), width - 2), gScreenRows - 1 - otherRows);
    SetDimensions(width, textRows + otherRows);
    m_body.SetDimensions(width - 2, textRows + 1);

    if (gPostState == POST_STATE_BOOTING) {
        ClearGraphicsScreen();
        ClearScreen();
    }
    SaveScreenBehind();
    return EFI_SUCCESS;
}

size_t MessageBoxObject::WantedWidth(std::u16string_view text) const {
    size_t width = std::max(WidestLineColumns(text), TextColumns(TextView(m_title))) + TEXT_PADDING;
    const size_t footnoteColumns = TextColumns(TextView(m_footnote));
    if (footnoteColumns + TEXT_PADDING > width) {
        width = footnoteColumns + FOOTNOTE_PADDING;
    }
    if (HasCustomButtons()) {
        for (const EFI_STRING_ID label : m_customLabels) {
            width = std::max(width, (GetStringColumns(ENGINE_PACKAGE, label) + 2) * m_customLabels.size());
        }
    }
    return HasButtonRow() ? std::max(width, MIN_WIDTH_WITH_BUTTONS) : width;
}

std::span<const EFI_STRING_ID> MessageBoxObject::Labels() const {
    switch (ButtonSet()) {
    case POST_MSGBOX_OK_CANCEL:
        return OK_CANCEL_LABELS;
    case POST_MSGBOX_YES_NO:
        return YES_NO_LABELS;
    default:
        return HasCustomButtons() ? m_customLabels : OK_LABELS;
    }
}

void MessageBoxObject::SetProgress(size_t percent) {
    m_progress = std::min(percent, FULL_PERCENT);
}

EFI_STATUS MessageBoxObject::Draw() {
    PopupObject::Draw();
    m_body.SetPosition(m_left + 1, m_top + 2);
    m_body.Draw();

    const size_t bottomBorder = m_top + m_height - 1;
    const bool hasBar = ButtonSet() == POST_MSGBOX_PROGRESS;
    if (HasButtonRow()) {
        DrawBoxDivider(m_left, bottomBorder - 2, m_width);
        hasBar ? DrawProgressBar(bottomBorder - 1) : DrawMessageBoxButtons(bottomBorder - 1);
    }
    if (!TextView(m_footnote).empty() && (hasBar || !HasButtonRow())) {
        DrawCaption(bottomBorder, TextView(m_footnote), Attribute());
    }
    FlushScreen();
    return EFI_SUCCESS;
}

void MessageBoxObject::DrawMessageBoxButtons(size_t row) const {
    const std::span<const EFI_STRING_ID> labels = Labels();
    const size_t slotWidth = m_width / labels.size();
    for (size_t index = 0; index < labels.size(); index++) {
        const PoolString string = GetEngineString(labels[index]);
        if (!string) {
            return;
        }
        const auto label = CutToColumns(TextView(string), HasCustomButtons() ? slotWidth - 2 : MAX_LABEL_COLUMNS);
        size_t offset = m_width / 2;
        if (HasCustomButtons()) {
            offset = slotWidth * index + (slotWidth - TextColumns(label)) / 2;
        } else if (labels.size() > 1) {
            offset = (index + 1) * (m_width / 3) - 2;
        }
        WriteScreenString(m_left + offset, row, label, index == m_selectedButton ? TEXT_WHITE : Attribute());
    }
}

void MessageBoxObject::DrawProgressBar(size_t row) const {
    char16_t percentage[8];
    Format(percentage, u"%d%%", m_progress);
    WriteAlignedString(m_left, m_left + m_width, row - 1, TEXT_ALIGN_CENTER, percentage, Attribute());
    WriteScreenGlyphs(m_left + 1, row, GLYPH_FULL_BLOCK, CountProgressBlocks(m_progress, m_width - 2),
                      m_background | TEXT_CYAN);
}

EFI_STATUS MessageBoxObject::HandleAction(ActionObject& action) {
    if (!action.IsKey()) {
        return EFI_UNSUPPORTED;
    }
    const ActionCode code = action.Code();
    if (code == ACTION_LEFT && m_selectedButton > 0) {
        m_selectedButton--;
    } else if (code == ACTION_RIGHT && m_selectedButton + 1u < Labels().size()) {
        m_selectedButton++;
    } else if (code == ACTION_SELECT && HasButtonRow()) {
        m_choice = m_selectedButton;
    } else if (code == ACTION_ESCAPE) {
        m_choice = POST_MSGBOX_SECOND_BUTTON;
    }
    return EFI_SUCCESS;
}
