// Where the memory controllers keep each timing. The rows are keyed by the prompt of the board's question for it.
#pragma once

#include <span>
#include <string_view>

#include "platform/protocols/memory_readouts.h"

struct DRAM_FIELD {
    EFI_STRING_ID Prompt;
    uint32_t Register;
    uint32_t Mask;
    uint32_t Shift;
    // For the few registers that hold both channels: how much higher channel B's field lies.
    uint32_t ChannelBShift = 0;
    // What the controller adds to the field.
    uint32_t Bias = 0;
};

struct IMPEDANCE_TEXT {
    uint32_t Value;
    std::u16string_view Ohms;
};

struct DRAM_IMPEDANCE_FIELD {
    EFI_STRING_ID Prompt;
    uint32_t OffsetWord;
    uint32_t Mask;
    std::span<const IMPEDANCE_TEXT> Texts;
};

struct DRAM_VOLTAGE_ENTRY {
    EFI_STRING_ID Prompt;
    EFI_GUID Provider;
};

// Registers of the controller in PCI configuration space.
inline constexpr DRAM_FIELD DRAM_TIMING_TABLE[] = {
    {1971, 0x200, 0x1F, 0},       {1973, 0x200, 0x1F, 8},   {1975, 0x200, 0x1F, 16},     {1977, 0x200, 0x3F, 24},
    {2017, 0x094, 0x1, 20, 0, 1}, {1979, 0x204, 0x7F, 0},   {2056, 0x204, 0xF, 24},      {2058, 0x204, 0xF, 8},
    {2064, 0x204, 0xF, 12},       {1981, 0x20C, 0xF, 8},    {2066, 0x20C, 0xF, 12},      {2054, 0x20C, 0x1F, 0},
    {2060, 0x22C, 0x1F, 0},       {2062, 0x204, 0x3F, 16},  {1983, 0x2A0, 0x7FF, 0, 16}, {2076, 0x218, 0x3, 30},
    {2078, 0x218, 0xF, 24},       {2080, 0x218, 0xF, 16},   {2082, 0x218, 0xF, 8},       {2084, 0x218, 0xF, 0},
    {2086, 0x21C, 0xF, 28},       {2088, 0x21C, 0xF, 24},   {2090, 0x21C, 0x1F, 16},     {2092, 0x21C, 0x1F, 8},
    {2119, 0x214, 0xF, 16},       {2121, 0x214, 0xF, 8},    {2123, 0x214, 0xF, 0},       {2125, 0x20C, 0x7FF, 20},
    {2117, 0x094, 0x1, 15},       {2127, 0x208, 0x3FF, 20}, {2129, 0x208, 0xFFFF, 0},    {2131, 0x220, 0x3F, 8},
    {2133, 0x220, 0xF, 0},        {2135, 0x224, 0xFF, 24},  {2137, 0x224, 0xF, 8},       {2139, 0x224, 0x1F, 0},
    {2141, 0x228, 0xFF, 0, 8},    {2145, 0x22C, 0xFF, 24},
};

inline constexpr IMPEDANCE_TEXT COMMAND_IMPEDANCES[] = {
    {1, u"120"}, {3, u"60"}, {7, u"40"}, {15, u"30"}, {31, u"24"}, {63, u"20"},
};

inline constexpr IMPEDANCE_TEXT DATA_IMPEDANCES[] = {
    {1, u"480"},    {4, u"240"},    {5, u"160"},   {12, u"120"}, {13, u"96"},    {15, u"80"},
    {21, u"68"},    {48, u"60"},    {49, u"53.3"}, {52, u"48"},  {53, u"43.6"},  {112, u"40"},
    {113, u"36.9"}, {116, u"34.3"}, {117, u"32"},  {124, u"30"}, {125, u"28.2"}, {127, u"26.7"},
};

// The same controller's indirect registers.
inline constexpr DRAM_IMPEDANCE_FIELD DRAM_IMPEDANCE_TABLE[] = {
    {2019, 0x3041, 0x3F, COMMAND_IMPEDANCES}, {2020, 0x209041, 0x3F, COMMAND_IMPEDANCES},
    {2021, 0x4041, 0x3F, COMMAND_IMPEDANCES}, {2022, 0x102041, 0x3F, COMMAND_IMPEDANCES},
    {2023, 0x10041, 0x7F, DATA_IMPEDANCES},   {2024, 0x18041, 0x7F, DATA_IMPEDANCES},
    {2025, 0x1B04D, 0xF, DATA_IMPEDANCES},
};

// Registers in a channel's block on the system management network.
inline constexpr DRAM_FIELD UMC_TIMING_TABLE[] = {
    {1971, 0x204, 0x3F, 0},  {1975, 0x208, 0x3F, 16}, {1977, 0x204, 0x7F, 8},   {2094, 0x204, 0x3F, 16},
    {2096, 0x204, 0x3F, 24}, {2064, 0x20C, 0x1F, 8},  {2058, 0x20C, 0x1F, 0},   {2147, 0x208, 0xFF, 0},
    {2149, 0x20C, 0x1F, 0},  {2151, 0x20C, 0x1F, 8},  {2153, 0x210, 0x7F, 0},   {2155, 0x214, 0x1F, 8},
    {2157, 0x214, 0x7F, 16}, {2159, 0x218, 0x7F, 0},  {2161, 0x21C, 0xFFF, 20}, {2163, 0x220, 0xF, 24},
    {2165, 0x224, 0xF, 24},  {2167, 0x260, 0x7FF, 0}, {2169, 0x260, 0x7FF, 11}, {2171, 0x260, 0x3FF, 22},
    {2173, 0x214, 0x3F, 0},  {2175, 0x20C, 0x1F, 24}, {2177, 0x228, 0x1F, 8},   {2179, 0x228, 0xF, 0},
    {2181, 0x224, 0xF, 16},  {2183, 0x224, 0xF, 8},   {2185, 0x224, 0xF, 0},    {2187, 0x220, 0xF, 16},
    {2189, 0x220, 0xF, 8},   {2191, 0x220, 0xF, 0},   {2193, 0x254, 0x1F, 24},
};

inline constexpr DRAM_VOLTAGE_ENTRY DRAM_VOLTAGE_TABLE[] = {
    {1807, CORE_VOLTAGE_PROTOCOL},        {1833, SOC_VOLTAGE_PROTOCOL},        {1906, MEMORY_VOLTAGE_PROTOCOL},
    {1909, CHIPSET_VOLTAGE_PROTOCOL},     {1912, CHIPSET_IO_VOLTAGE_PROTOCOL}, {1915, PLL_VOLTAGE_PROTOCOL},
    {1919, TERMINATION_VOLTAGE_PROTOCOL}, {1927, PUMP_VOLTAGE_PROTOCOL},       {1929, STANDBY_VOLTAGE_PROTOCOL},
};
