#include "forms/text/control_base.h"

#include "core/hooks/hooks.h"
#include "core/strings/hii_strings.h"
#include "core/text/text_drawing.h"
#include "core/text/text_layout.h"
#include "forms/controls/conditions.h"
#include "forms/ifr/ifr_fields.h"

void* ObjectBase::operator new(size_t size) noexcept {
    return AllocateZeroedBuffer(size);
}

void ObjectBase::operator delete(void* object) {
    FreePoolAndNull(&object);
}

ControlBase::ControlBase() {
    RunColorHook(m_colors);
}

EFI_STATUS ControlBase::Initialize(const SETUP_CONTROL_RECORD& record) {
    if (!record.Opcode || !(record.Flags & CONTROL_FLAG_VISIBLE)) {
        return EFI_UNSUPPORTED;
    }
    m_record = record;
    if (const EFI_STRING_ID prompt = ReadOpcode<EFI_IFR_STATEMENT_HEADER>(record.Opcode).Prompt) {
        m_record.Prompt = prompt;
    }
    if (const EFI_STRING_ID help = GetHelpToken(record.Opcode)) {
        m_record.Help = help;
    }
    return EFI_SUCCESS;
}

EFI_STATUS ControlBase::SetFocus(bool focused) {
    if (focused && DrawStatus() != EFI_SUCCESS) {
        return EFI_UNSUPPORTED;
    }
    m_focused = focused;
    return EFI_SUCCESS;
}

void ControlBase::SetPosition(size_t left, size_t top) {
    m_left = left;
    m_top = top;
}

void ControlBase::SetDimensions(size_t width, size_t height) {
    m_width = width;
    m_height = height;
}

void ControlBase::SetAttributes(uint8_t foreground, uint8_t background) {
    m_foreground = foreground != 0 ? foreground : m_foreground;
    m_background = background != 0 ? background : m_background;
}

bool ControlBase::Contains(const MOUSE_ACTION& mouse) const {
    return mouse.Row >= m_top && mouse.Row < m_top + m_height && mouse.Column >= m_left &&
           mouse.Column < m_left + m_width;
}

EFI_STATUS ControlBase::DrawStatus() const {
    switch (EvaluateControlCondition(m_record)) {
    case CONDITION_NONE:
        return EFI_SUCCESS;
    case CONDITION_GRAYED_OUT:
        return CONTROL_DRAWN_GRAYED_OUT;
    default:
        return EFI_UNSUPPORTED;
    }
}

PoolString ControlBase::GetString(EFI_STRING_ID id) const {
    return id == 0 || id == INVALID_STRING_ID ? nullptr : GetHiiStringWithFallback(m_record.HiiHandle, id);
}

void ControlBase::DrawText(size_t column, size_t columns, std::u16string_view text, uint8_t attribute) const {
    if (m_height < 2) {
        WriteScreenString(column, m_top, CutToColumns(text, columns), attribute);
    } else {
        DrawWrappedText(column, m_top, columns, m_height, text, attribute);
    }
}

void ControlBase::MarkRowsDirty() const {
    MarkScreenRowsDirty(m_top, m_top + m_height);
}

ActionCode ControlBase::CodeFor(const ActionObject& action) const {
    return action.IsMouse() && !Contains(action.Mouse()) ? ACTION_NONE : action.Code();
}

bool ControlBase::CountDownRefresh() {
    const uint32_t interval = (m_record.Flags & CONTROL_REFRESH_TICKS) >> CONTROL_REFRESH_TICKS_SHIFT;
    if (interval == 0 || ++m_ticksSinceRefresh < interval) {
        return false;
    }
    m_ticksSinceRefresh = 0;
    return true;
}

void ControlBase::Report(const CONTROL_CALLBACK_DATA& data) {
    if (m_callback) {
        m_callback(*this, data);
    }
}

SETUP_CONTROL_RECORD MakePlaceholderRecord(CONTROL_TYPE type, EFI_STRING_ID prompt, EFI_STRING_ID help) {
    static EFI_IFR_OP_HEADER emptyStatement = {.OpCode = EFI_IFR_SUBTITLE_OP, .Length = sizeof(EFI_IFR_OP_HEADER)};
    SETUP_CONTROL_RECORD record{};
    record.HiiHandle = ENGINE_PACKAGE;
    record.Type = type;
    record.Flags = CONTROL_FLAG_VISIBLE;
    record.Opcode = &emptyStatement;
    record.Prompt = prompt;
    record.Help = help;
    return record;
}
