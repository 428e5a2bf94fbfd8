#pragma once

#include "platform/pool.h"

#include <span>

enum class OptionKind { Boot, Driver };

// The stored "BootOrder" or "DriverOrder"; empty when it cannot be read.
PoolArray<uint16_t> ReadStoredOrder(OptionKind kind);

// Rewrite an order so that it lists every option once, the active ones first, and publish the counts.
EFI_STATUS RebuildBootOrder();
void RebuildDriverOrder();

void MoveHiddenOptionsDown(OptionKind kind, std::span<uint16_t> order);
