#pragma once

// Edits of the boot and driver orders and option lists. Nothing reaches storage before a save.

#include "platform/pool.h"
#include "platform/uefi/types.h"

// The whole order, as bytes, that results from choosing `value` (an option number or the disabled marker) for the
// slot at byte `offset` of the cached order. The cache itself is not changed.
EFI_STATUS ApplyBootOrderEdit(uint16_t value, size_t offset, PoolBytes& newOrder);
EFI_STATUS ApplyDriverOrderEdit(uint16_t value, size_t offset, PoolBytes& newOrder);

// Takes an option out of its list and order and says so in a message box. EFI_NOT_FOUND for an unknown option,
// EFI_UNSUPPORTED for a legacy one.
EFI_STATUS DeleteBootOption(uint16_t optionNumber);
EFI_STATUS DeleteDriverOption(uint16_t optionNumber);

// For a save: deletes the variables of the deleted options. Those that fail are tried again by the next save.
EFI_STATUS CommitDeletedOptions();
// For a discard: puts the deleted options back in their lists.
void RestoreDeletedOptions();
