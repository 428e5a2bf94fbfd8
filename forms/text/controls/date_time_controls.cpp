#include "forms/text/controls/date_time_controls.h"

#include <utility>

#include "core/strings/hii_strings.h"
#include "core/strings/weekday_names.h"
#include "core/text/text_conversions.h"
#include "core/text/text_drawing.h"
#include "core/text/text_layout.h"
#include "forms/controls/callbacks.h"
#include "forms/text/date_time.h"

namespace {

constexpr uint8_t DAYS_IN_EVERY_MONTH = 28;
constexpr uint16_t MINIMUM_YEAR = 0;
constexpr uint16_t MAXIMUM_YEAR = 9999;

void DrawDigits(size_t column, size_t row, uint16_t value, uint8_t digits, uint8_t attribute) {
    if (digits == 4) {
        WriteScreenString(column, row, FormatTwoDigits(value / 100 % 100).data(), attribute);
    }
    WriteScreenString(column + digits - 2, row, FormatTwoDigits(value % 100).data(), attribute);
}

} // namespace

EFI_STATUS DateTimeControl::Draw() {
    const EFI_STATUS status = DrawStatus();
    if (EFI_ERROR(status)) {
        return status;
    }
    if (!m_editing) {
        GetDateTimeValue(m_record, m_time);
    }
    DrawPrompt(status);

    const uint8_t plain = ValueAttribute(status, false);
    size_t column = ValueColumn();
    WriteScreenGlyphs(column++, m_top, u'[', 1, plain);
    column += DrawLeadIn(column, plain);
    for (size_t index = 0; index < FIELD_COUNT; index++) {
        const bool isCurrent = m_focused && index == m_field;
        const uint16_t value = isCurrent && m_editing ? m_typed : ValuesOf(m_time)[index];
        DrawDigits(column, m_top, value, m_fields[index].digits, ValueAttribute(status, isCurrent));
        column += m_fields[index].digits;
        WriteScreenGlyphs(column++, m_top, index + 1 < FIELD_COUNT ? m_separator : u']', 1, plain);
    }
    return status;
}

EFI_STATUS DateTimeControl::SetFocus(bool focused) {
    if (focused != m_focused) {
        m_field = 0;
    }
    return QuestionControl::SetFocus(focused);
}

// In the graphical setup a click anywhere in the control's row counts.
ActionCode DateTimeControl::CodeOf(const ActionObject& action) const {
    if (gControlsAdaptedToGraphics && action.IsMouse()) {
        return action.Mouse().Row >= m_top && action.Mouse().Row < m_top + m_height ? action.Code() : ACTION_NONE;
    }
    return CodeFor(action);
}

EFI_STATUS DateTimeControl::HandleAction(ActionObject& action) {
    if (action.IsTimer()) {
        return RefreshOnTimer();
    }
    if (IsReadOnly()) {
        return EFI_UNSUPPORTED;
    }
    const ActionCode code = CodeOf(action);
    if (code == ACTION_DIGIT) {
        TypeDigit(action.Key().UnicodeChar);
        return EFI_SUCCESS;
    }
    if (code == ACTION_ESCAPE) {
        return std::exchange(m_editing, false) ? EFI_SUCCESS : EFI_UNSUPPORTED;
    }

    CommitTyping();
    switch (code) {
    case ACTION_SELECT:
    case ACTION_NEXT_FIELD:
        m_field = (m_field + 1) % FIELD_COUNT;
        return EFI_SUCCESS;
    case ACTION_PREVIOUS_FIELD:
        m_field = (m_field + FIELD_COUNT - 1) % FIELD_COUNT;
        return EFI_SUCCESS;
    case ACTION_INCREASE:
    case ACTION_DECREASE:
        Step(code == ACTION_INCREASE);
        return EFI_SUCCESS;
    default:
        return EFI_UNSUPPORTED;
    }
}

// The digit enters on the right and pushes the leftmost one out.
void DateTimeControl::TypeDigit(char16_t digit) {
    if (!m_editing) {
        GetDateTimeValue(m_record, m_time);
        m_typed = ValuesOf(m_time)[m_field];
        m_editing = true;
    }
    const unsigned keptDigits = m_typed % (m_fields[m_field].digits == 4 ? 1000 : 10);
    m_typed = keptDigits * 10 + (digit - u'0');
}

void DateTimeControl::CommitTyping() {
    const Field& field = m_fields[m_field];
    if (std::exchange(m_editing, false) && CommitsTypedDigits() && m_typed >= field.minimum &&
        m_typed <= field.maximum) {
        // The clock has moved on while the user typed.
        GetDateTimeValue(m_record, m_time);
        StoreField(m_typed);
        NotifyDriverOfStoredValue();
    }
}

void DateTimeControl::Step(bool up) {
    GetDateTimeValue(m_record, m_time);
    const Field& field = m_fields[m_field];
    const uint16_t value = ValuesOf(m_time)[m_field];
    const uint16_t next = value < field.maximum ? value + 1 : field.minimum;
    const uint16_t previous = value > field.minimum ? value - 1 : field.maximum;
    if (EFI_ERROR(StoreField(up ? next : previous))) {
        StoreNearestValid(m_time, up);
    }
    NotifyDriverOfStoredValue();
}

EFI_STATUS DateTimeControl::StoreField(uint16_t value) {
    Values values = ValuesOf(m_time);
    values[m_field] = value;
    PutValues(values, m_time);
    SaveValueBeforeCallback(&m_record);
    return SetDateTimeValue(m_record, m_time);
}

void DateTimeControl::NotifyDriverOfStoredValue() const {
    if (IsDateTimeKeptInVariable(m_record)) {
        NotifyDriverOfChange();
    }
}

DateControl::DateControl() : DateTimeControl({{{1, 12, 2}, {1, 31, 2}, {MINIMUM_YEAR, MAXIMUM_YEAR, 4}}}, u'/') {}

EFI_STATUS DateControl::Draw() {
    return gControlsAdaptedToGraphics ? EFI_UNSUPPORTED : DateTimeControl::Draw();
}

void DateControl::PutValues(const Values& values, EFI_TIME& time) const {
    time.Month = values[0];
    time.Day = values[1];
    time.Year = values[2];
}

size_t DateControl::DrawLeadIn(size_t column, uint8_t attribute) const {
    const PoolString weekday = GetEngineString(WEEKDAY_STRING_IDS[DayOfWeek(m_time)]);
    WriteScreenString(column, m_top, TextView(weekday), attribute);
    return TextColumns(TextView(weekday)) + 1;
}

// Gets past a day that the month does not have. Should the clock refuse the year too, the year goes back to where
// it was.
void DateControl::StoreNearestValid(EFI_TIME& time, bool up) const {
    if (up) {
        time.Day = 1;
        if (!EFI_ERROR(SetDateTimeValue(m_record, time))) {
            return;
        }
        time.Year = time.Year > MINIMUM_YEAR ? time.Year - 1 : MAXIMUM_YEAR;
    } else {
        while (time.Day > DAYS_IN_EVERY_MONTH) {
            --time.Day;
            if (!EFI_ERROR(SetDateTimeValue(m_record, time))) {
                return;
            }
        }
        time.Year = time.Year < MAXIMUM_YEAR ? time.Year + 1 : MINIMUM_YEAR;
    }
    SetDateTimeValue(m_record, time);
}

TimeControl::TimeControl() : DateTimeControl({{{0, 23, 2}, {0, 59, 2}, {0, 59, 2}}}, u':') {}

void TimeControl::PutValues(const Values& values, EFI_TIME& time) const {
    time.Hour = values[0];
    time.Minute = values[1];
    time.Second = values[2];
}
