#include "netupdate/net/clock_random.h"

#include "platform/uefi/services.h"

uint32_t PPP_Time_Random() {
    EFI_TIME time{};
    gRT->GetTime(&time, nullptr);
    const uint32_t fields =
        (uint32_t{UINT8_MAX} - time.Hour) << 24 | uint32_t{time.Day} << 16 | uint32_t{time.Minute} << 8 | time.Second;
    return fields ^ uint32_t { time.Year } << 7 ^ time.Nanosecond;
}
