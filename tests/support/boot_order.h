#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host {

// Stores "BootOrder" 0, 1, 2, ... and an option of each name. Those listed in `hidden` get that attribute.
void StoreBootOptions(const std::vector<std::u16string>& names, const std::vector<uint16_t>& hidden = {});

// A stored variable as an array of 16-bit numbers; empty when there is none.
std::vector<uint16_t> StoredWords(const std::u16string& name);

} // namespace host
