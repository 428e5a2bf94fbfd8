// The forms of the board's main formset that have a fixed role.
#pragma once

#include <cstdint>

inline constexpr uint16_t FORM_ID_ROOT = 10001; // never shown; its children are the tabs
inline constexpr uint16_t FORM_ID_FAVORITES = 10003;
inline constexpr uint16_t FORM_ID_MAIN = 10004;
inline constexpr uint16_t FORM_ID_NEVER_BUILT = 10005;
inline constexpr uint16_t FORM_ID_TUNING = 10009;
inline constexpr uint16_t FORM_ID_ADVANCED = 10010;
inline constexpr uint16_t FORM_ID_MONITOR = 10013;
inline constexpr uint16_t FORM_ID_BOOT = 10015;
inline constexpr uint16_t FORM_ID_TOOLS = 10017;
inline constexpr uint16_t FORM_ID_EXIT = 10018;
inline constexpr uint16_t FORM_ID_CPU_CONFIGURATION = 10038;
inline constexpr uint16_t FORM_ID_MODULE_INFORMATION = 10075; // a table of texts, set in narrower rows
inline constexpr uint16_t FORM_ID_BOOT_CONFIGURATION = 10082;
inline constexpr uint16_t FORM_ID_DRAM_TIMINGS = 10394;
