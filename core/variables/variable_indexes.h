#pragma once

#include <cstdint>

// Positions in the variable table that have a fixed meaning. All others are the board's.
inline constexpr uint32_t VARIABLE_SETUP = 0;
inline constexpr uint32_t VARIABLE_LANGUAGE = 1;
inline constexpr uint32_t VARIABLE_TIMEOUT = 2;
inline constexpr uint32_t VARIABLE_USER_DEFAULTS = 3;
inline constexpr uint32_t VARIABLE_OWNER_ENTRY = 4;
inline constexpr uint32_t VARIABLE_ENGINE_SETUP = 5;
inline constexpr uint32_t VARIABLE_DRIVE_SECURITY = 6;
inline constexpr uint32_t VARIABLE_BOOT_ORDER = 7;
inline constexpr uint32_t VARIABLE_LEGACY_DEV_ORDER = 8;
inline constexpr uint32_t VARIABLE_DELETE_BOOT_OPTION = 9;
inline constexpr uint32_t VARIABLE_BOOT_OPTION_COUNT = 11;
inline constexpr uint32_t VARIABLE_BOOT_MENU_COUNT = 12;
inline constexpr uint32_t VARIABLE_LEGACY_DEVICE_COUNT = 15;
inline constexpr uint32_t VARIABLE_DYNAMIC_PAGE_COUNT = 18;
inline constexpr uint32_t VARIABLE_DRIVER_OPTION_COUNT = 22;
inline constexpr uint32_t VARIABLE_DRIVER_ORDER = 23;
inline constexpr uint32_t VARIABLE_DELETE_DRIVER_OPTION = 25;
