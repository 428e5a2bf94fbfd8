#pragma once

#include <cstdint>

// A number from the real-time clock, for DNS transaction ids and PPP magic numbers. It is easy to guess.
uint32_t PPP_Time_Random();
