#include "core/strings/hii_strings.h"
#include "core/util/config_hex.h"
#include "forms/expressions/operators.h"
#include "platform/format.h"
#include "platform/text.h"

namespace {

using Text = std::u16string_view;

enum ToStringFormat : uint8_t { FORMAT_UNSIGNED, FORMAT_SIGNED, FORMAT_LOWER_HEX, FORMAT_UPPER_HEX };
enum FindFormat : uint8_t { FIND_CASE_SENSITIVE, FIND_CASE_INSENSITIVE };

void UpperCaseLatinLetters(char16_t* text) {
    for (; *text != u'\0'; ++text) {
        *text = ToUpperAscii(*text);
    }
}

// Null when the stack has failed already or the protocol is missing.
EFI_UNICODE_COLLATION2_PROTOCOL* GetCollation(ExpressionStack& stack) {
    EFI_UNICODE_COLLATION2_PROTOCOL* collation = nullptr;
    stack.Fail(LocateUnicodeCollation(collation));
    return stack.Failed() ? nullptr : collation;
}

void ChangeCase(Opcode opcode, ExpressionStack& stack) {
    PoolString text = stack.PopText();
    if (auto* collation = GetCollation(stack)) {
        (opcode->OpCode == EFI_IFR_TO_LOWER_OP ? collation->StrLwr : collation->StrUpr)(collation, text.get());
        stack.Push(EXPRESSION_VALUE::FromText(std::move(text)));
    }
}

void Match(Opcode, ExpressionStack& stack) {
    const PoolString text = stack.PopText();
    const PoolString pattern = stack.PopText();
    if (auto* collation = GetCollation(stack)) {
        stack.Push(EXPRESSION_VALUE::FromBoolean(collation->MetaiMatch(collation, text.get(), pattern.get())));
    }
}

void ToInteger(Opcode, ExpressionStack& stack) {
    EXPRESSION_VALUE value = stack.Pop();
    if (value.Text) {
        constexpr Text prefix = u"0X";
        UpperCaseLatinLetters(value.Text.get());
        const Text text = value.Text.get();
        if (const size_t start = text.find(prefix); start != Text::npos) {
            size_t size = sizeof(value.Number);
            auto* bytes = reinterpret_cast<uint8_t*>(&value.Number);
            stack.Fail(HexTextToLittleEndianBytes(bytes, size, text.substr(start + prefix.size())));
        }
    } else if (!value.IsNumber()) {
        stack.Fail(value.IsString() ? EFI_NOT_FOUND : EFI_UNSUPPORTED);
    }
    stack.Push(EXPRESSION_VALUE::FromNumber(value.Number));
}

void PushNumberText(ExpressionStack& stack, uint64_t number, uint8_t format) {
    std::array<char16_t, 24> text{};
    if (format == FORMAT_UNSIGNED || format == FORMAT_SIGNED) {
        Format(text, u"%ld", static_cast<int64_t>(number));
    } else if (format == FORMAT_LOWER_HEX) {
        Format(text, u"%lx", number);
    } else if (format == FORMAT_UPPER_HEX) {
        Format(text, u"%lX", number);
    } else {
        stack.Fail(EFI_UNSUPPORTED);
    }
    stack.PushText(text.data());
}

void ToString(Opcode opcode, ExpressionStack& stack) {
    EXPRESSION_VALUE value = stack.Pop();
    if (value.IsInteger()) {
        PushNumberText(stack, value.Number, ReadOpcode<EFI_IFR_TO_STRING>(opcode).Format);
    } else if (value.IsBoolean()) {
        stack.PushText(value.Number != 0 ? u"True" : u"False");
    } else if (value.IsString()) {
        stack.Push(std::move(value));
    } else {
        stack.Fail(EFI_UNSUPPORTED);
    }
}

void ToBoolean(Opcode, ExpressionStack& stack) {
    EXPRESSION_VALUE value = stack.Pop();
    if (value.IsNumber()) {
        stack.Push(EXPRESSION_VALUE::FromBoolean(value.Number != 0));
    } else if (value.Text) {
        const Text text = value.Text.get();
        const bool known = text == u"true" || text == u"false";
        stack.Push(known ? EXPRESSION_VALUE::FromBoolean(text == u"true") : EXPRESSION_VALUE{});
    } else if (value.IsString()) {
        stack.Fail(EFI_INVALID_PARAMETER);
    } else {
        stack.Push(std::move(value));
    }
}

void Mid(Opcode, ExpressionStack& stack) {
    const uint64_t length = stack.PopInteger();
    const uint64_t index = stack.PopInteger();
    const PoolString operand = stack.PopText();
    if (!stack.Failed()) {
        const Text text = operand.get();
        stack.PushText(index < text.size() ? text.substr(index, length) : Text{});
    }
}

void Find(Opcode opcode, ExpressionStack& stack) {
    const uint8_t format = ReadOpcode<EFI_IFR_FIND>(opcode).Format;
    if (format > FIND_CASE_INSENSITIVE) {
        stack.Fail(EFI_UNSUPPORTED);
    }
    const uint64_t start = stack.PopInteger();
    const PoolString wanted = stack.PopText();
    const PoolString searched = stack.PopText();
    if (stack.Failed()) {
        return;
    }
    if (format == FIND_CASE_INSENSITIVE) {
        UpperCaseLatinLetters(wanted.get());
        UpperCaseLatinLetters(searched.get());
    }
    const Text text = searched.get();
    stack.Push(EXPRESSION_VALUE::FromNumber(start < text.size() ? text.find(wanted.get(), start) : Text::npos));
}

void Token(Opcode, ExpressionStack& stack) {
    uint64_t index = stack.PopInteger();
    const PoolString delimiterOperand = stack.PopText();
    const PoolString operand = stack.PopText();
    if (stack.Failed()) {
        return;
    }
    const Text delimiter = delimiterOperand.get();
    Text rest = operand.get();
    for (; index > 0 && !rest.empty() && !delimiter.empty(); --index) {
        const size_t position = rest.find(delimiter);
        rest = position == Text::npos ? Text{} : rest.substr(position + delimiter.size());
    }
    stack.PushText(rest.substr(0, rest.find(delimiter)));
}

// Flags 0 stops at a character inside one of the ranges, flags 1 at one outside one of them.
bool StopsSpan(char16_t character, Text ranges, uint8_t flags) {
    for (size_t i = 0; i + 1 < ranges.size(); i += 2) {
        const uint8_t outside = character < ranges[i] || character > ranges[i + 1];
        if (outside == flags) {
            return true;
        }
    }
    return false;
}

void Span(Opcode opcode, ExpressionStack& stack) {
    uint64_t position = stack.PopInteger();
    const PoolString ranges = stack.PopText();
    const PoolString operand = stack.PopText();
    if (stack.Failed()) {
        return;
    }
    const Text text = operand.get();
    if (position >= text.size()) {
        stack.Fail(EFI_UNSUPPORTED);
    }
    const uint8_t flags = ReadOpcode<EFI_IFR_SPAN>(opcode).Flags;
    while (position < text.size() && !StopsSpan(text[position], ranges.get(), flags)) {
        ++position;
    }
    stack.Push(EXPRESSION_VALUE::FromNumber(position));
}

void Length(Opcode, ExpressionStack& stack) {
    const EXPRESSION_VALUE value = stack.Pop();
    if (value.Text) {
        stack.Push(EXPRESSION_VALUE::FromNumber(Text(value.Text.get()).size()));
    } else {
        stack.Fail(EFI_INVALID_PARAMETER);
    }
}

void Catenate(Opcode, ExpressionStack& stack) {
    const PoolString second = stack.PopText();
    const PoolString first = stack.PopText();
    if (!stack.Failed()) {
        stack.PushText(first.get(), second.get());
    }
}

struct StringOperator {
    EFI_IFR_OPCODE code;
    void (*apply)(Opcode, ExpressionStack&);
};

constexpr StringOperator STRING_OPERATORS[] = {
    {EFI_IFR_TO_LOWER_OP, ChangeCase},
    {EFI_IFR_TO_UPPER_OP, ChangeCase},
    {EFI_IFR_MATCH_OP, Match},
    {EFI_IFR_TO_UINT_OP, ToInteger},
    {EFI_IFR_TO_STRING_OP, ToString},
    {EFI_IFR_TO_BOOLEAN_OP, ToBoolean},
    {EFI_IFR_MID_OP, Mid},
    {EFI_IFR_FIND_OP, Find},
    {EFI_IFR_TOKEN_OP, Token},
    {EFI_IFR_SPAN_OP, Span},
    {EFI_IFR_LENGTH_OP, Length},
    {EFI_IFR_CATENATE_OP, Catenate},
};

} // namespace

bool ApplyStringOperator(Opcode opcode, ExpressionStack& stack) {
    for (const StringOperator& candidate : STRING_OPERATORS) {
        if (candidate.code == opcode->OpCode) {
            candidate.apply(opcode, stack);
            return true;
        }
    }
    return false;
}
