// A stand-in for the compatibility support module. It lists the drives and keeps their order, but has no real-mode
// code: a legacy boot logs the priorities that it was given and returns.
#pragma once

#include <span>

#include "board/boot/drives.h"
#include "board/boot/option_store.h"
#include "platform/protocols/legacy_bios.h"

namespace board {

// Each kind has one boot option, and one group in "LegacyDevOrder".
struct LegacyDeviceKind {
    BBS_DEVICE_KIND type;
    std::u16string_view name;
};

// Also brings "LegacyDevOrder" up to date. Returns the kinds of which there is a drive.
std::vector<LegacyDeviceKind> InstallLegacyBios(std::span<const Drive> drives);

Bytes MakeLegacyOptionPath(const LegacyDeviceKind& kind);

} // namespace board
