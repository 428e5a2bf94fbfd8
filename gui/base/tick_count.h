#pragma once

#include <cstdint>

// The rate of the time-stamp counter, measured over one millisecond on first use.
uint64_t GetTscTicksPerSecond();

// A time-stamp counter value in milliseconds.
uint64_t GetTickCountMs(uint64_t counter);

// The time-stamp counter now, in milliseconds.
uint64_t GetTickCountMs();
