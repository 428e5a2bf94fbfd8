#include "gui/base/tick_count.h"

#include "platform/hardware.h"
#include "platform/uefi/services.h"

#include <algorithm>
#include <bit>

namespace {

constexpr uint64_t MS_PER_SECOND = 1000;
constexpr size_t CALIBRATION_MICROSECONDS = 1000;
constexpr int CALIBRATION_ATTEMPTS = 3;

// A remainder of this many bits can be multiplied without overflow.
constexpr int SAFE_REMAINDER_BITS = 34;

uint64_t gTscTicksPerSecond = 0;

} // namespace

uint64_t GetTscTicksPerSecond() {
    if (gTscTicksPerSecond == 0) {
        // A stall can only overrun, through an interrupt or a busy hypervisor, so the shortest one is the truest.
        uint64_t shortest = UINT64_MAX;
        for (int attempt = 0; attempt < CALIBRATION_ATTEMPTS; ++attempt) {
            const uint64_t start = ReadTimeStampCounter();
            gBS->Stall(CALIBRATION_MICROSECONDS);
            shortest = std::min(shortest, ReadTimeStampCounter() - start);
        }
        gTscTicksPerSecond = std::max<uint64_t>(shortest, 1) * MS_PER_SECOND;
    }
    return gTscTicksPerSecond;
}

uint64_t GetTickCountMs(uint64_t counter) {
    const uint64_t frequency = GetTscTicksPerSecond();
    const uint64_t remainder = counter % frequency;
    const int shift = std::max(static_cast<int>(std::bit_width(remainder)) - SAFE_REMAINDER_BITS, 0);
    return counter / frequency * MS_PER_SECOND + (remainder >> shift) * MS_PER_SECOND / (frequency >> shift);
}

uint64_t GetTickCountMs() {
    return GetTickCountMs(ReadTimeStampCounter());
}
