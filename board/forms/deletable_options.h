// The choices of the "Delete Boot Option" question. The setup driver does the deleting.
#pragma once

#include <cstdint>

namespace board {

// Offers the stored options that are neither hidden nor legacy.
void ListDeletableOptions();

// Takes an option off the list until the changes are discarded.
void ForgetDeletableOption(uint16_t optionNumber);

} // namespace board
