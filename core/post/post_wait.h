#pragma once

#include <cstdint>

// The POST time-out counts tenths of a second.
inline constexpr uint16_t WAIT_FOR_KEY = 0xFFFF;

// The stored time-out. A missing one is created with ten seconds.
uint16_t ReadTimeoutTicks();

// Polls the POST keys until the time is up or one of them has asked for setup or a boot flow.
void WaitForPostKeys(uint16_t ticks);

// A hand-over boot does not wait, so a key that the keyboard controller still holds is given a second to arrive.
void CollectHeldKey();
