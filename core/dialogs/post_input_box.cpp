#include <algorithm>
#include <array>
#include <optional>
#include <span>

#include "core/dialogs/post_boxes.h"
#include "core/text/text_conversions.h"
#include "core/text/text_drawing.h"
#include "core/text/text_layout.h"
#include "core/util/events.h"
#include "forms/text/popups/popup_edit_object.h"

namespace {

constexpr size_t PROMPT_GAP = 2;
constexpr size_t BOX_PADDING = 12;
constexpr size_t TITLE_PADDING = 8;
constexpr size_t FIELD_INDENT = 6;

// One row of the box: the prompt, and the text between brackets.
class InputBoxField : public PopupEditObject {
public:
    InputBoxField(const POST_INPUT_ITEM& item, PoolString prompt)
        : PopupEditObject(m_buffer, item.Masked ? EditMode::Masked : EditMode::Plain) {
        SetTitle(std::move(prompt));
    }

    EFI_STATUS Draw() override;

    EditBuffer& Buffer() { return m_buffer; }
    size_t PromptColumns() const { return TextColumns(TextView(m_title)); }

private:
    EditBuffer m_buffer;
};

EFI_STATUS InputBoxField::Draw() {
    const uint8_t labelAttribute = m_background | (m_focused ? TEXT_WHITE : m_foreground);
    WriteScreenString(m_left - PromptColumns() - PROMPT_GAP, m_top, TextView(m_title), labelAttribute);
    WriteScreenString(m_left, m_top, u"[", labelAttribute);
    WriteScreenString(m_left + 1 + m_buffer.MaxLength(), m_top, u"]", labelAttribute);
    if (m_focused) {
        FillScreenRect(m_left + 1, m_top, m_buffer.MaxLength(), 1, m_foreground);
    }
    DrawEditLine(m_top, CutToColumns(m_buffer.Text(), m_buffer.MaxLength()), m_focused ? TEXT_WHITE : Attribute());
    return EFI_SUCCESS;
}

class InputBox : public PopupObject {
public:
    InputBox(std::span<POST_INPUT_ITEM> items, POST_INPUT_VALIDATOR validator)
        : m_items(items), m_validator(validator) {}

    EFI_STATUS Open(EFI_HII_HANDLE strings, EFI_STRING_ID titleId);
    EFI_STATUS RunInputBoxLoop();
    void CopyTextsToItems() const;

    EFI_STATUS Draw() override;
    EFI_STATUS HandleAction(ActionObject& action) override;

private:
    EFI_STATUS AddField(size_t index);
    EFI_STATUS Layout();
    bool Accepts(char16_t character) const;

    std::span<POST_INPUT_ITEM> m_items;
    POST_INPUT_VALIDATOR m_validator;
    std::array<std::unique_ptr<InputBoxField>, SCREEN_MAX_ROWS> m_fields;
    size_t m_fieldColumn = 0; // from the left edge of the box
    size_t m_current = 0;
    std::optional<EFI_STATUS> m_outcome;
};

EFI_STATUS InputBox::Open(EFI_HII_HANDLE strings, EFI_STRING_ID titleId) {
    m_record.HiiHandle = strings;
    m_title = GetString(titleId);
    if (!m_title || m_items.size() + 2 > std::min(gScreenRows, SCREEN_MAX_ROWS) - 2) {
        return EFI_UNSUPPORTED;
    }
    for (size_t index = 0; index < m_items.size(); index++) {
        if (const EFI_STATUS status = AddField(index); EFI_ERROR(status)) {
            return status;
        }
    }
    return Layout();
}

EFI_STATUS InputBox::AddField(size_t index) {
    const POST_INPUT_ITEM& item = m_items[index];
    if (!item.Text || item.MaxLength == 0) {
        return EFI_INVALID_PARAMETER;
    }
    auto& field = m_fields[index];
    field.reset(new InputBoxField(item, GetString(item.PromptId)));
    if (!field || !field->Buffer().Allocate(item.MaxLength)) {
        return EFI_OUT_OF_RESOURCES;
    }
    field->Buffer().Assign(BoundedText({item.Text, item.MaxLength}));
    return EFI_SUCCESS;
}

EFI_STATUS InputBox::Layout() {
    size_t promptColumns = 0;
    size_t textColumns = 0;
    for (size_t index = 0; index < m_items.size(); index++) {
        promptColumns = std::max(promptColumns, m_fields[index]->PromptColumns());
        textColumns = std::max<size_t>(textColumns, m_items[index].MaxLength);
    }
    SetDimensions(promptColumns + textColumns + BOX_PADDING, m_items.size() + 2);
    m_fieldColumn = promptColumns + FIELD_INDENT;

    if (const size_t titleColumns = TextColumns(TextView(m_title)); titleColumns + 4 > m_width) {
        m_width = titleColumns + TITLE_PADDING;
        m_fieldColumn = promptColumns + (m_width - textColumns - promptColumns - PROMPT_GAP) / 2;
    }
    return m_width > gScreenColumns - 2 ? EFI_UNSUPPORTED : EFI_SUCCESS;
}

EFI_STATUS InputBox::Draw() {
    PopupObject::Draw();
    for (size_t index = 0; index < m_items.size(); index++) {
        InputBoxField& field = *m_fields[index];
        field.SetPosition(m_left + m_fieldColumn, m_top + 1 + index);
        field.SetFocus(index == m_current);
        field.Draw();
    }
    return EFI_SUCCESS;
}

EFI_STATUS InputBox::RunInputBoxLoop() {
    SaveScreenBehind();
    ActionObject action;
    while (!m_outcome) {
        Draw();
        FlushScreen();
        m_fields[m_current]->PlaceCursor(!m_fields[m_current]->Buffer().IsFull());
        if (action.NextAction()) {
            HandleAction(action);
        }
    }
    return *m_outcome;
}

EFI_STATUS InputBox::HandleAction(ActionObject& action) {
    const size_t last = m_items.size() - 1;
    switch (action.Code()) {
    case ACTION_UP:
        m_current = ColumnsLeft(m_current, 1);
        break;
    case ACTION_SELECT:
        if (m_current == last) {
            m_outcome = EFI_SUCCESS;
        }
        [[fallthrough]];
    case ACTION_DOWN:
    case ACTION_NEXT_FIELD:
        m_current = std::min(m_current + 1, last);
        break;
    case ACTION_HOME:
        m_current = 0;
        break;
    case ACTION_END:
        m_current = last;
        break;
    case ACTION_ESCAPE:
        m_outcome = EFI_ABORTED;
        break;
    default:
        if (action.Key().UnicodeChar < u' ' || Accepts(action.Key().UnicodeChar)) {
            return m_fields[m_current]->HandleAction(action);
        }
    }
    return EFI_SUCCESS;
}

bool InputBox::Accepts(char16_t character) const {
    switch (m_items[m_current].CharacterClass) {
    case POST_INPUT_DIGITS:
        return IsDecimalDigit(character);
    case POST_INPUT_LETTERS:
        return IsAsciiLetter(character);
    case POST_INPUT_LETTERS_AND_DIGITS:
        return IsAsciiLetter(character) || IsDecimalDigit(character);
    case POST_INPUT_VALIDATED:
        return !m_validator || m_validator(m_current, character, m_fields[m_current]->Buffer().Data());
    default:
        return true;
    }
}

void InputBox::CopyTextsToItems() const {
    for (size_t index = 0; index < m_items.size(); index++) {
        std::copy_n(m_fields[index]->Buffer().Data(), m_items[index].MaxLength + 1, m_items[index].Text);
    }
}

} // namespace

EFI_STATUS TextInputBox(EFI_HII_HANDLE strings, EFI_STRING_ID titleId, POST_INPUT_ITEM* items, uint16_t count,
                        POST_INPUT_VALIDATOR validator) {
    if (!strings) {
        return EFI_UNSUPPORTED;
    }
    if (!items || count == 0) {
        return EFI_INVALID_PARAMETER;
    }
    if (!ActionObject::HasKeyboard()) {
        return EFI_NOT_READY;
    }
    const ScopedCursorVisibility cursor;
    InputBox box({items, count}, validator);
    EFI_STATUS status = box.Open(strings, titleId);
    if (!EFI_ERROR(status)) {
        // Keyboard drivers poll in timer notifications, which run only while the priority is low.
        const ScopedApplicationPriority priority;
        status = box.RunInputBoxLoop();
    }
    if (!EFI_ERROR(status)) {
        box.CopyTextsToItems();
    }
    return status;
}
