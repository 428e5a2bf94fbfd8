#include "core/boot/numbered_variables.h"

#include "platform/format.h"
#include "platform/text.h"

std::optional<uint16_t> MatchNumberedVariable(EFI_UNICODE_COLLATION2_PROTOCOL& collation, const VariableNames& variable,
                                              const char16_t* prefix) {
    constexpr size_t DIGITS = 4;
    const std::u16string_view name = variable.Name();
    if (variable.Guid() != EFI_GLOBAL_VARIABLE_GUID || name.size() != TextView(prefix).size() + DIGITS) {
        return std::nullopt;
    }
    char16_t pattern[48];
    Format(pattern, u"%s[0-9a-f][0-9a-f][0-9a-f][0-9a-f]", prefix);
    if (!collation.MetaiMatch(&collation, variable.Name(), pattern)) {
        return std::nullopt;
    }
    return ParseUnsigned(name.substr(name.size() - DIGITS), 16);
}
