#pragma once

// The parts of a save that turn the edited orders into what the boot manager reads. In the cache a disabled entry is
// a marker; in storage it keeps its place at the end and is flagged.

#include "core/boot/boot_orders.h"

// Writes the active bit of every option, and "BootOrder" or "DriverOrder".
EFI_STATUS SaveLoadOptionOrder(OptionKind kind);

// Writes "LegacyDevOrder" with its groups in the order of the stored "BootOrder", and "DisabledDevs".
EFI_STATUS SaveLegacyDeviceOrder();
