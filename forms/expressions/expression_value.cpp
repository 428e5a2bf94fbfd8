#include "forms/expressions/expression_value.h"

namespace {

// Keeps a hostile expression that doubles a text again and again from using up the memory.
constexpr size_t MAX_TEXT_LENGTH = 0x8000;

template <typename Number>
int Sign(Number number) {
    return (number > 0) - (number < 0);
}

} // namespace

std::optional<int> CompareExpressionValues(const EXPRESSION_VALUE& left, const EXPRESSION_VALUE& right) {
    if (left.IsNumber() && right.IsNumber()) {
        return Sign(static_cast<int64_t>(left.Number - right.Number));
    }
    if (left.Text && right.Text) {
        return Sign(std::u16string_view(left.Text.get()).compare(right.Text.get()));
    }
    return std::nullopt;
}

void ExpressionStack::Fail(EFI_STATUS status) {
    if (!Failed()) {
        m_status = status;
    }
}

void ExpressionStack::Push(EXPRESSION_VALUE value) {
    if (!Failed() && !m_values.Append(std::move(value))) {
        Fail(EFI_OUT_OF_RESOURCES);
    }
}

void ExpressionStack::PushText(std::u16string_view text, std::u16string_view more) {
    const size_t length = text.size() + more.size();
    PoolString copy = length <= MAX_TEXT_LENGTH ? MakePoolBuffer<char16_t>(length + 1) : nullptr;
    if (!copy) {
        Fail(EFI_OUT_OF_RESOURCES);
        return;
    }
    std::copy(more.begin(), more.end(), std::copy(text.begin(), text.end(), copy.get()));
    Push(EXPRESSION_VALUE::FromText(std::move(copy)));
}

EXPRESSION_VALUE ExpressionStack::Pop() {
    if (m_values.empty()) {
        Fail(EFI_ACCESS_DENIED);
        return EXPRESSION_VALUE::Undefined();
    }
    EXPRESSION_VALUE value = std::move(m_values.back());
    m_values.RemoveAt(m_values.size() - 1);
    return value;
}

bool ExpressionStack::PopBoolean(EFI_STATUS typeError) {
    const EXPRESSION_VALUE value = Pop();
    if (!value.IsBoolean()) {
        Fail(typeError);
    }
    return value.Number != 0;
}

uint64_t ExpressionStack::PopNumber(EFI_STATUS typeError) {
    const EXPRESSION_VALUE value = Pop();
    if (!value.IsNumber()) {
        Fail(typeError);
    }
    return value.Number;
}

uint64_t ExpressionStack::PopInteger(EFI_STATUS typeError) {
    const EXPRESSION_VALUE value = Pop();
    if (!value.IsInteger()) {
        Fail(typeError);
    }
    return value.Number;
}

uint16_t ExpressionStack::PopId() {
    const uint64_t id = PopInteger(EFI_NOT_FOUND);
    if (id > UINT16_MAX) {
        Fail(EFI_NOT_FOUND);
    }
    return static_cast<uint16_t>(id);
}

PoolString ExpressionStack::PopText(EFI_STATUS typeError) {
    EXPRESSION_VALUE value = Pop();
    if (!value.Text) {
        Fail(value.IsString() ? EFI_NOT_FOUND : typeError);
    }
    return std::move(value.Text);
}
