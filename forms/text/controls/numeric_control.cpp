#include "forms/text/controls/numeric_control.h"

#include <algorithm>

#include "core/variables/value_cache.h"
#include "forms/controls/conditions.h"
#include "forms/ifr/ifr_fields.h"
#include "forms/text/engine_messages.h"
#include "platform/format.h"

namespace {

NumberBase BaseOf(Opcode opcode) {
    const uint8_t display = ReadOpcode<EFI_IFR_NUMERIC>(opcode).Flags & EFI_IFR_DISPLAY;
    if (!IsOpcode(opcode, EFI_IFR_NUMERIC_OP) || display == EFI_IFR_DISPLAY_UINT_HEX) {
        return NUMBER_HEXADECIMAL;
    }
    return display == EFI_IFR_DISPLAY_INT_DEC ? NUMBER_SIGNED_DECIMAL : NUMBER_DECIMAL;
}

} // namespace

EFI_STATUS NumericControl::Initialize(const SETUP_CONTROL_RECORD& record) {
    if (const EFI_STATUS status = EditControl::Initialize(record); EFI_ERROR(status)) {
        return status;
    }
    m_base = BaseOf(record.Opcode);
    m_valueWidth = std::clamp<size_t>(GetValueWidth(record.Opcode), 1, sizeof(uint64_t));
    m_minimum = GetMinimumValue(record.Opcode);
    m_maximum = GetMaximumValue(record.Opcode);
    m_step = GetStepValue(record.Opcode);
    LoadValue();
    return EFI_SUCCESS;
}

int64_t NumericControl::SignExtend(uint64_t value) const {
    const size_t unusedBits = 8 * (sizeof(value) - m_valueWidth);
    return static_cast<int64_t>(value << unusedBits) >> unusedBits;
}

// Orders signed and unsigned values alike, and keeps their distances. Of a signed one only the stored bytes count.
uint64_t NumericControl::RankOf(uint64_t value) const {
    return IsSigned() ? SignExtend(value) ^ INT64_MIN : value;
}

bool NumericControl::IsNumericInRange(uint64_t value) const {
    return RankOf(value) >= RankOf(m_minimum) && RankOf(value) <= RankOf(m_maximum);
}

// A stored value that is out of range stays as it is, but the default is shown in its place.
void NumericControl::LoadValue() {
    uint64_t value = 0;
    ReadValue(&value, m_valueWidth);
    if (!IsNumericInRange(value)) {
        GetCachedValue(m_record.VariableIndex, GetVarStoreOffset(m_record), m_valueWidth, &value,
                       ValueSource::Defaults);
    }
    if (!IsNumericInRange(value)) {
        value = RankOf(value) < RankOf(m_minimum) ? m_minimum : m_maximum;
    }
    FormatNumericValue(value);
}

void NumericControl::FormatNumericValue(uint64_t value) {
    char16_t text[24];
    if (IsSigned()) {
        Format(text, u"%d", SignExtend(value));
    } else {
        Format(text, m_base == NUMBER_HEXADECIMAL ? u"%x" : u"%u", value);
    }
    m_text.Assign(text);
}

// Text that is no number at all stands for the minimum.
uint64_t NumericControl::ParseText() const {
    const std::u16string_view text = m_text.Text();
    if (text.empty() || (text.starts_with(u'-') && text.find(u'-', 1) != text.npos)) {
        return m_minimum;
    }
    return ParseNumber(text.substr(text.starts_with(u'+') ? 1 : 0), m_base);
}

EFI_STATUS NumericControl::Draw() {
    if (gControlsAdaptedToGraphics) {
        return EFI_UNSUPPORTED;
    }
    if (!m_editing) {
        LoadValue();
    }
    return EditControl::Draw();
}

EFI_STATUS NumericControl::HandleAction(ActionObject& action) {
    if (action.IsTimer()) {
        return RefreshOnTimer();
    }
    if (gControlsAdaptedToGraphics || !action.IsPending()) {
        return EFI_UNSUPPORTED;
    }
    EvaluateControlCondition(m_record); // for the sake of the question's value expressions
    return IsReadOnly() ? EFI_UNSUPPORTED : NumericKeyAction(action);
}

EFI_STATUS NumericControl::NumericKeyAction(ActionObject& action) {
    switch (const ActionCode code = action.Code()) {
    case ACTION_SELECT:
        Commit();
        return EFI_SUCCESS;
    case ACTION_INCREASE:
    case ACTION_DECREASE:
        if (!m_editing) {
            return StepNumericValue(code == ACTION_INCREASE);
        }
        return IsSigned() ? EditControl::HandleAction(action) : EFI_UNSUPPORTED;
    case ACTION_BACKSPACE:
        return EditControl::HandleAction(action);
    case ACTION_LETTER:
    case ACTION_DIGIT:
        return IsDigitOfBase(action.Key().UnicodeChar, m_base) ? EditControl::HandleAction(action) : EFI_UNSUPPORTED;
    default:
        // Whatever leads away from the field, Esc included, keeps what was typed and goes on to the frame.
        if (m_editing && !(action.IsMouse() && Contains(action.Mouse()))) {
            Commit();
        }
        return EFI_UNSUPPORTED;
    }
}

EFI_STATUS NumericControl::StepNumericValue(bool up) {
    if (m_step == 0) {
        return EFI_UNSUPPORTED;
    }
    const uint64_t value = ParseText();
    const uint64_t room = up ? RankOf(m_maximum) - RankOf(value) : RankOf(value) - RankOf(m_minimum);
    if (IsNumericInRange(value) && m_step <= room) {
        FormatNumericValue(up ? value + m_step : value - m_step);
        Commit();
    }
    return EFI_SUCCESS;
}

void NumericControl::Commit() {
    const uint64_t value = ParseText();
    if (!IsNumericInRange(value)) {
        ShowEngineMessageBox(ENGINE_MESSAGE_INVALID_RANGE, POST_MSGBOX_OK);
        CancelEditing();
        return;
    }
    m_editing = false;
    ChangeValue(&value, m_valueWidth);
}
