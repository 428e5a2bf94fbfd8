#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/post_fixture.h"

namespace host {

// Stores "BootOrder" 0, 1, 2, ... and an option of each name. Those listed in `hidden` get that attribute.
void StoreBootOptions(const std::vector<std::u16string>& names, const std::vector<uint16_t>& hidden = {});

} // namespace host
