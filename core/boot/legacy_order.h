#pragma once

#include "core/boot/boot_options.h"

struct SETUP_CONTROL_RECORD;

// The legacy option whose group setup is editing.
extern BOOT_OPTION_ENTRY* gSelectedLegacyOption;

// Matches the legacy options with their groups, names their devices and rewrites both orders to agree.
EFI_STATUS BuildLegacyDeviceLists();

// Replaces `target` by the groups of `source` in boot order. The two may be the same entry.
EFI_STATUS SortLegacyDevOrderByBootOrder(PoolBytes& target, const PoolBytes& source);

// The name of the device that the option would boot now. Borrowed; null when its group cannot be read.
const char16_t* GetLegacyDeviceName(const BOOT_OPTION_ENTRY& option);

// `index` counts the legacy options that are not hidden.
void SelectLegacyOption(size_t index);

enum class BbsStep { Up, Down };

// The device next to the one that a BBS-priority control shows, or that one itself at either end.
uint16_t GetAdjacentBbsEntry(const SETUP_CONTROL_RECORD& control, BbsStep step);

// The whole edited "LegacyDevOrder" after the control at byte `offset` took `newValue`. Empty without a current value.
EFI_STATUS UpdateBbsOrderEntry(uint16_t newValue, size_t offset, PoolBytes& converted);
