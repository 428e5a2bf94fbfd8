#pragma once

// Varstores of other drivers, read and written through HII configuration strings.

#include <span>

#include "platform/pool.h"
#include "platform/uefi/types.h"

struct SETUP_CONTROL_RECORD;
struct SETUP_VARIABLE_RECORD;

// On success `value` holds exactly `width` bytes.
EFI_STATUS ReadVariableThroughHii(const SETUP_VARIABLE_RECORD& variable, size_t offset, size_t width, PoolBytes& value);
// Writes the whole variable.
EFI_STATUS WriteVariableThroughHii(const SETUP_VARIABLE_RECORD& variable, std::span<const uint8_t> value);

// Hands the configuration string of an ACTION, if it has one, to the configuration routing.
EFI_STATUS RouteActionConfig(const SETUP_CONTROL_RECORD& control);
