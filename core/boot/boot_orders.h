#pragma once

#include "core/boot/boot_options.h"

#include <span>

enum class OptionKind { Boot, Driver };

PoolArray<BOOT_OPTION_ENTRY>& OptionsOf(OptionKind kind);

// The stored "BootOrder" or "DriverOrder"; empty when it cannot be read.
PoolArray<uint16_t> ReadStoredOrder(OptionKind kind);
// An empty order deletes the variable.
EFI_STATUS WriteStoredOrder(OptionKind kind, std::span<const uint16_t> order);

// Rewrite an order so that it lists every option once, the active ones first, and publish the counts.
EFI_STATUS RebuildBootOrder();
void RebuildDriverOrder();

void MoveHiddenOptionsDown(OptionKind kind, std::span<uint16_t> order);
