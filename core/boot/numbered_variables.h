#pragma once

#include <optional>

#include "platform/uefi/hii.h"
#include "platform/variables.h"

// The number of a global variable whose name is `prefix`, in either case, and four hexadecimal digits.
std::optional<uint16_t> MatchNumberedVariable(EFI_UNICODE_COLLATION2_PROTOCOL& collation, const VariableNames& variable,
                                              const char16_t* prefix);
