#include "gui/widgets/date_editor.h"

#include "gui/widgets/widget_defaults.h"
#include "platform/calendar.h"
#include "platform/format.h"

namespace {

enum : size_t { DAY, MONTH, YEAR };

constexpr uint32_t FIRST_YEAR = 1990;
constexpr uint32_t LAST_YEAR = 2100;

} // namespace

CDateEditor::CDateEditor(CView& parent) : CDateTimeEditor(parent, WIDGET_WHITE) {}

CDateEditor::FieldValues CDateEditor::ReadFields(const EFI_TIME& time) const {
    return {time.Day, time.Month, time.Year};
}

void CDateEditor::WriteFields(const FieldValues& values, EFI_TIME& time) const {
    time.Day = static_cast<uint8_t>(values[DAY]);
    time.Month = static_cast<uint8_t>(values[MONTH]);
    time.Year = static_cast<uint16_t>(values[YEAR]);
}

CDateEditor::FieldRange CDateEditor::GetFieldRange(size_t field, const FieldValues& values) const {
    switch (field) {
    case DAY:
        return {1, DaysInMonth(values[YEAR], values[MONTH])};
    case MONTH:
        return {1, 12};
    default:
        return {FIRST_YEAR, LAST_YEAR};
    }
}

std::u16string CDateEditor::FormatField(size_t field, uint32_t value) const {
    return field == YEAR ? FormatText(u"%04d", value) : FormatText(u" %02d ", value);
}
