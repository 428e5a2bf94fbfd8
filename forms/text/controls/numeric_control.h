#pragma once

#include "core/text/text_conversions.h"
#include "forms/text/controls/edit_control.h"

// A NUMERIC question: typed over, or stepped with "+" and "-".
class NumericControl : public EditControl {
public:
    EFI_STATUS Initialize(const SETUP_CONTROL_RECORD& record) override;
    EFI_STATUS Draw() override;
    EFI_STATUS HandleAction(ActionObject& action) override;

private:
    bool IsSigned() const { return m_base == NUMBER_SIGNED_DECIMAL; }
    int64_t SignExtend(uint64_t value) const;
    uint64_t RankOf(uint64_t value) const;
    bool IsNumericInRange(uint64_t value) const;

    void LoadValue();
    void FormatNumericValue(uint64_t value);
    uint64_t ParseText() const;
    EFI_STATUS NumericKeyAction(ActionObject& action);
    EFI_STATUS StepNumericValue(bool up);
    void Commit();

    NumberBase m_base = NUMBER_HEXADECIMAL;
    size_t m_valueWidth = 0;
    uint64_t m_minimum = 0;
    uint64_t m_maximum = 0;
    uint64_t m_step = 0;
};
