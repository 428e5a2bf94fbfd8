// The function keys of setup. The front end defines the table; the text-mode browser shares it.
#pragma once

#include <cstdint>
#include <span>

struct HOT_KEY_ENTRY {
    uint16_t ScanCode;
    char16_t UnicodeChar;
    uint32_t KeyShiftState;
    void (*Handler)();
    uint32_t Flag;
};

std::span<const HOT_KEY_ENTRY> GetHotKeyTable();
