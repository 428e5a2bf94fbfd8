// The choices of the "Delete Boot Option" and "Delete Driver Option" questions. The setup driver does the deleting.
#pragma once

#include <cstdint>

namespace board {

// Offers the stored options that are neither hidden nor legacy.
void ListDeletableOptions();

// These take an option off its list until the changes are discarded.
void ForgetDeletableBootOption(uint16_t optionNumber);
void ForgetDeletableDriverOption(uint16_t optionNumber);

} // namespace board
