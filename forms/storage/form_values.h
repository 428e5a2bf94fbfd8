#pragma once

// Apply and discard of one form and the forms below it, as a driver may request from its callback.

#include "platform/uefi/types.h"

// Writes the cached values of these forms' questions to storage, and no other edit.
EFI_STATUS ApplyFormValues(uint32_t pageIndex);
// Takes the stored values of these forms' questions back into the cache.
EFI_STATUS DiscardFormValues(uint32_t pageIndex);
