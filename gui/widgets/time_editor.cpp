#include "gui/widgets/time_editor.h"

#include "gui/widgets/widget_defaults.h"
#include "platform/format.h"

namespace {

enum : size_t { HOUR, MINUTE, SECOND };

} // namespace

CTimeEditor::CTimeEditor(CView& parent) : CDateTimeEditor(parent, WIDGET_DARK_GRAY) {}

CTimeEditor::FieldValues CTimeEditor::ReadFields(const EFI_TIME& time) const {
    return {time.Hour, time.Minute, time.Second};
}

void CTimeEditor::WriteFields(const FieldValues& values, EFI_TIME& time) const {
    time.Hour = static_cast<uint8_t>(values[HOUR]);
    time.Minute = static_cast<uint8_t>(values[MINUTE]);
    time.Second = static_cast<uint8_t>(values[SECOND]);
}

CTimeEditor::FieldRange CTimeEditor::GetFieldRange(size_t field, const FieldValues&) const {
    return {0, field == HOUR ? 23u : 59u};
}

std::u16string CTimeEditor::FormatField(size_t field, uint32_t value) const {
    return field == SECOND ? FormatText(u"%02d", value) : FormatText(u" %02d ", value);
}
