// Records what is written to the reference board's fan chip.
#pragma once

#include <string>
#include <vector>

#include "platform/format.h"
#include "platform/protocols/fan_hardware.h"
#include "tests/host/firmware.h"

namespace host {

// Each as "bank:register=value", such as "0:6C=1E". A test may clear it.
inline std::vector<std::string>& FanChipWrites() {
    static std::vector<std::string> writes;
    return writes;
}

inline FAN_CHIP_ACCESS_PROTOCOL gWatchedFanChip;

inline EFI_STATUS EFIAPI RecordFanChipWrite(uint8_t bank, uint8_t offset, uint8_t value) {
    FanChipWrites().push_back(ToUtf8(FormatText(u"%d:%02X=%02X", bank, offset, value)));
    return gWatchedFanChip.Write(bank, offset, value);
}

inline void SpyOnFanChip() {
    auto* chip = LocateProtocol<FAN_CHIP_ACCESS_PROTOCOL>();
    gWatchedFanChip = *chip;
    chip->Write = RecordFanChipWrite;
}

} // namespace host
