// The hardware behind platform/hardware.h. An access goes to the reference board when it serves that register, and to
// these maps otherwise. What was never set reads as 0, a port as 0xFF. Writing 6 or 0x0E to port 0xCF9 resets.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "platform/hardware.h"

namespace host {

struct PortWrite {
    uint16_t port;
    uint8_t value;

    bool operator==(const PortWrite&) const = default;
};

struct Hardware {
    std::map<uint16_t, uint8_t> ports{{0xCF9, 0}};
    std::map<uint64_t, uint8_t> memory;
    std::map<uint32_t, uint64_t> msrs;
    std::map<uint32_t, CpuidResult> cpuid;

    std::vector<PortWrite> portWrites;
    // Called after the write reached `memory`, for registers with side effects.
    std::function<void(uint64_t address, uint32_t value)> onMemoryWrite;

    void SetMemory(uint64_t address, unsigned width, uint32_t value);
};

Hardware& TestHardware();

} // namespace host
