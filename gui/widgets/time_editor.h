#pragma once

#include "gui/widgets/date_time_editor.h"

// Edits hour, minute and second.
class CTimeEditor final : public CDateTimeEditor {
public:
    explicit CTimeEditor(CView& parent);

private:
    FieldValues ReadFields(const EFI_TIME& time) const override;
    void WriteFields(const FieldValues& values, EFI_TIME& time) const override;
    FieldRange GetFieldRange(size_t field, const FieldValues& values) const override;
    std::u16string FormatField(size_t field, uint32_t value) const override;
};
