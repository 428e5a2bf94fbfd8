#include "forms/text/controls/popup_select_control.h"

#include <algorithm>

#include "core/boot/boot_options.h"
#include "core/boot/legacy_order.h"
#include "core/strings/hii_strings.h"
#include "core/text/text_drawing.h"
#include "core/text/text_layout.h"
#include "core/variables/value_cache.h"
#include "core/variables/variable_indexes.h"
#include "forms/controls/conditions.h"
#include "forms/ifr/ifr_fields.h"
#include "platform/format.h"

namespace {

bool IsLoadOptionOrder(uint32_t variableIndex) {
    return variableIndex == VARIABLE_BOOT_ORDER || variableIndex == VARIABLE_DRIVER_ORDER;
}

// The option in the slot above or below the control's; its own where there is none to change places with.
std::optional<uint16_t> FindAdjacentLoadOption(const SETUP_CONTROL_RECORD& control, bool up) {
    const bool isBoot = control.VariableIndex == VARIABLE_BOOT_ORDER;
    const uint16_t disabled = isBoot ? gBootDisabledMarker : gDriverDisabledMarker;
    const PoolBytes bytes = GetCachedVariableCopy(control.VariableIndex);
    const std::span order(reinterpret_cast<const uint16_t*>(bytes.data()), bytes.size() / sizeof(uint16_t));
    const size_t slot = GetVarStoreOffset(control) / sizeof(uint16_t);
    if (slot >= order.size()) {
        return std::nullopt;
    }
    const size_t slotCount = std::min(order.size(), (isBoot ? gBootOptions : gDriverOptions).size());
    const size_t neighbour = up ? ColumnsLeft(slot, 1) : slot + 1;
    const bool canMove = neighbour < slotCount && order[slot] != disabled && order[neighbour] != disabled;
    return order[canMove ? neighbour : slot];
}

} // namespace

EFI_STATUS PopupSelectControl::Initialize(const SETUP_CONTROL_RECORD& record) {
    const EFI_STATUS status = QuestionControl::Initialize(record);
    return EFI_ERROR(status) ? status : GetOptionList(m_record, m_options);
}

EFI_STATUS PopupSelectControl::LoadOptions() {
    const EFI_STATUS status = GetOptionList(m_record, m_options);
    uint64_t value = 0;
    const bool hasValue = !EFI_ERROR(ReadValue(&value, GetValueWidth(m_record.Opcode)));
    const std::optional<size_t> index = hasValue ? FindOption(value) : std::nullopt;
    m_valueIsStray = hasValue && !index;
    m_current = index.value_or(0);
    return status;
}

std::optional<size_t> PopupSelectControl::FindOption(uint64_t value) const {
    for (size_t index = 0; index < OptionCount(); index++) {
        if (m_options.Options[index].Value == value) {
            return index;
        }
    }
    return std::nullopt;
}

// A value that is no option is replaced by the default, or else by the smallest option.
void PopupSelectControl::FindCurrentOption() {
    if (!m_valueIsStray || OptionCount() == 0 || IsLoadOptionOrder(m_record.VariableIndex)) {
        return;
    }
    uint64_t standard = 0;
    if (m_record.Width != 0 &&
        !EFI_ERROR(GetCachedValue(m_record.VariableIndex, GetVarStoreOffset(m_record), GetValueWidth(m_record.Opcode),
                                  &standard, ValueSource::Defaults)) &&
        SelectAndStore(FindOption(standard))) {
        return;
    }
    const auto& options = m_options.Options;
    const auto byValue = [](const auto& first, const auto& second) { return first.Value < second.Value; };
    SelectAndStore(std::min_element(options.begin(), options.end(), byValue) - options.begin());
}

bool PopupSelectControl::SelectAndStore(std::optional<size_t> index) {
    if (!index) {
        return false;
    }
    m_current = *index;
    return !EFI_ERROR(SetCachedValue(m_record.VariableIndex, GetVarStoreOffset(m_record),
                                     GetValueWidth(m_record.Opcode), &m_options.Options[m_current].Value));
}

PoolString PopupSelectControl::GetOptionText(size_t index) const {
    if (index >= OptionCount() || m_options.Options[index].Token == INVALID_STRING_ID) {
        return nullptr;
    }
    return GetHiiStringWithFallback(m_options.StringPackage, m_options.Options[index].Token);
}

PoolString PopupSelectControl::GetBracketedText() const {
    return FormatToPool(u"[%s]", GetOptionText(m_current));
}

EFI_STATUS PopupSelectControl::Draw() {
    if (m_popup) {
        return m_popup->Draw();
    }
    const EFI_STATUS status = DrawStatus();
    if (EFI_ERROR(status)) {
        return status;
    }
    if (const EFI_STATUS loaded = LoadOptions(); EFI_ERROR(loaded)) {
        return loaded;
    }
    DrawPrompt(status);
    DrawValue(ValueAttribute(status, m_focused));
    return status;
}

void PopupSelectControl::DrawValue(uint8_t attribute) {
    FindCurrentOption();
    WriteScreenGlyphs(ValueColumn(), m_top, u' ', ValueColumns(), Attribute());
    if (m_height < 2) {
        DrawBracketedOption(m_current, m_top, attribute);
    } else {
        DrawWrappedText(ValueColumn(), m_top, ValueColumns(), m_height, TextView(GetBracketedText()), attribute);
    }
}

void PopupSelectControl::DrawBracketedOption(size_t index, size_t row, uint8_t attribute) const {
    const size_t column = ValueColumn();
    WriteScreenString(column, row, u"[", attribute);
    const size_t written = WriteShortenedString(column + 1, row, ColumnsLeft(ValueColumns(), 2),
                                                TextView(GetOptionText(index)), attribute);
    WriteScreenString(column + 1 + written, row, u"]", attribute);
}

size_t PopupSelectControl::GetControlHeight() {
    LoadOptions();
    return std::max(PromptHeight(), CountWrappedLines(TextView(GetBracketedText()), ValueColumns()));
}

EFI_STATUS PopupSelectControl::HandleAction(ActionObject& action) {
    if (action.IsTimer()) {
        return RefreshOnTimer();
    }
    EvaluateControlCondition(m_record); // for the sake of the question's value expressions
    if (IsReadOnly() || !m_focused) {
        return EFI_UNSUPPORTED;
    }
    return m_popup ? HandlePopupAction(action) : HandleClosedAction(action);
}

EFI_STATUS PopupSelectControl::HandleClosedAction(ActionObject& action) {
    switch (const ActionCode code = CodeFor(action)) {
    case ACTION_SELECT:
        OpenPopup();
        return EFI_SUCCESS;
    case ACTION_INCREASE:
    case ACTION_DECREASE:
        Step(code == ACTION_INCREASE);
        return EFI_SUCCESS;
    default:
        return EFI_UNSUPPORTED;
    }
}

EFI_STATUS PopupSelectControl::HandlePopupAction(ActionObject& action) {
    const EFI_STATUS status = m_popup->HandleAction(action);
    if (const auto outcome = m_popup->TakeOutcome()) {
        ClosePopup();
        if (outcome->chosen && *outcome->chosen != m_current) {
            m_current = *outcome->chosen;
            WriteOneOfValue();
        }
    }
    return status;
}

void PopupSelectControl::OpenPopup() {
    auto popup = CreateTextObject<ListBoxObject>();
    if (popup && !EFI_ERROR(popup->SetOptions(GetPrompt(), m_options))) {
        m_popup = std::move(popup);
        m_editing = true;
        m_popup->Select(m_current);
        m_popup->Draw();
    }
}

void PopupSelectControl::ClosePopup() {
    m_popup.reset();
    m_editing = false;
}

void PopupSelectControl::Step(bool up) {
    if (OptionCount() == 0) {
        return;
    }
    if (IsLoadOptionOrder(m_record.VariableIndex) || m_record.VariableIndex == VARIABLE_LEGACY_DEV_ORDER) {
        MoveOrderEntry(up);
        return;
    }
    m_current = (m_current + (up ? 1 : OptionCount() - 1)) % OptionCount();
    WriteOneOfValue();
}

void PopupSelectControl::WriteOneOfValue() {
    ChangeValue(&m_options.Options[m_current].Value, GetValueWidth(m_record.Opcode));
}

// Storing the neighbour's number into the slot makes the two change places.
void PopupSelectControl::MoveOrderEntry(bool up) {
    const std::optional<uint64_t> neighbour = IsLoadOptionOrder(m_record.VariableIndex)
                                                  ? FindAdjacentLoadOption(m_record, up)
                                                  : GetAdjacentBbsEntry(m_record, up ? BbsStep::Up : BbsStep::Down);
    if (neighbour) {
        ReportValue(&*neighbour, GetValueWidth(m_record.Opcode));
    }
}
