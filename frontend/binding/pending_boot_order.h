// A boot order that the user has arranged in a drag list and that is not among the working values yet.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// A whole "BootOrder". Empty until the user drags.
extern std::vector<uint16_t> gPendingBootOrder;

// The pending order, or else the working value.
std::vector<uint16_t> CurrentBootOrder();

// Puts the given options into this order, among the places that they hold. All other entries stay where they are.
void RearrangePendingBootOrder(std::span<const uint16_t> options);

// Makes the pending order the working value, if the two have the same size, and drops it.
void CommitSimpleBootOrder();

// Writes the pending order straight to "BootOrder" and drops it.
void StorePendingBootOrder();
