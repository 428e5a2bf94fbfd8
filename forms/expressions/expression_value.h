#pragma once

#include <optional>
#include <string_view>

#include "forms/ifr/opcodes.h"

// An operand or result of an IFR expression. A string owns its text, so evaluating adds nothing to the HII database.
struct EXPRESSION_VALUE {
    EFI_IFR_TYPE Type = EFI_IFR_TYPE_OTHER;
    uint64_t Number = 0;
    PoolString Text; // of a string; null when it could not be read

    static EXPRESSION_VALUE FromNumber(uint64_t number, EFI_IFR_TYPE type = EFI_IFR_TYPE_NUM_SIZE_64) {
        return {type, number, {}};
    }
    static EXPRESSION_VALUE FromBoolean(bool value) { return FromNumber(value, EFI_IFR_TYPE_BOOLEAN); }
    static EXPRESSION_VALUE FromText(PoolString text) { return {EFI_IFR_TYPE_STRING, 0, std::move(text)}; }
    static EXPRESSION_VALUE Undefined() { return FromNumber(0, EFI_IFR_TYPE_UNDEFINED); }

    bool IsInteger() const { return Type <= EFI_IFR_TYPE_NUM_SIZE_64; }
    // Booleans, times and dates count as numbers too.
    bool IsNumber() const { return Type <= EFI_IFR_TYPE_DATE; }
    bool IsBoolean() const { return Type == EFI_IFR_TYPE_BOOLEAN; }
    bool IsString() const { return Type == EFI_IFR_TYPE_STRING; }
};

// The sign of left - right; nothing for values that cannot be compared.
std::optional<int> CompareExpressionValues(const EXPRESSION_VALUE& left, const EXPRESSION_VALUE& right);

// The operands of one evaluation. The first failure sticks, so an operator pops, computes and pushes without testing
// each step, and the evaluator looks at Status() afterwards.
class ExpressionStack {
public:
    EFI_STATUS Status() const { return m_status; }
    bool Failed() const { return EFI_ERROR(m_status); }
    void Fail(EFI_STATUS status);
    void ClearFailure() { m_status = EFI_SUCCESS; }
    bool IsEmpty() const { return m_values.empty(); }

    void Push(EXPRESSION_VALUE value);
    // Pushes a copy of the two texts, one after the other.
    void PushText(std::u16string_view text, std::u16string_view more = {});

    // EFI_ACCESS_DENIED when the stack is empty.
    EXPRESSION_VALUE Pop();
    // These fail with `typeError` when the value is of another type.
    bool PopBoolean(EFI_STATUS typeError = EFI_INVALID_PARAMETER);
    uint64_t PopNumber(EFI_STATUS typeError = EFI_INVALID_PARAMETER);
    uint64_t PopInteger(EFI_STATUS typeError = EFI_UNSUPPORTED);
    // An integer that is a question or string id; EFI_NOT_FOUND otherwise.
    uint16_t PopId();
    // Null after a failure; an unreadable string is EFI_NOT_FOUND.
    PoolString PopText(EFI_STATUS typeError = EFI_UNSUPPORTED);

private:
    PoolArray<EXPRESSION_VALUE> m_values;
    EFI_STATUS m_status = EFI_SUCCESS;
};
