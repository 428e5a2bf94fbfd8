// Everything that reaches the hardware directly. The implementation is chosen at link time: platform/image/ runs the
// instructions, the reference board's image asks the board first, and host tests link one that the test sets.
#pragma once

#include <cstdint>

uint8_t IoRead8(uint16_t port);
void IoWrite8(uint16_t port, uint8_t value);

// `width` is 1, 2 or 4 bytes.
uint32_t MmioRead(uint64_t address, unsigned width);
void MmioWrite(uint64_t address, unsigned width, uint32_t value);

uint64_t ReadMsr(uint32_t index);
void WriteMsr(uint32_t index, uint64_t value);

struct CpuidResult {
    uint32_t eax;
    uint32_t ebx;
    uint32_t ecx;
    uint32_t edx;
};

CpuidResult Cpuid(uint32_t leaf);
uint64_t ReadTimeStampCounter();

// One pass of a loop that waits for a flag which an event's notification sets. It also keeps the compiler from
// caching that flag.
void CpuPause();

inline uint8_t MmioRead8(uint64_t address) {
    return static_cast<uint8_t>(MmioRead(address, 1));
}

inline uint16_t MmioRead16(uint64_t address) {
    return static_cast<uint16_t>(MmioRead(address, 2));
}

inline uint32_t MmioRead32(uint64_t address) {
    return MmioRead(address, 4);
}

inline void MmioWrite8(uint64_t address, uint8_t value) {
    MmioWrite(address, 1, value);
}

inline void MmioWrite32(uint64_t address, uint32_t value) {
    MmioWrite(address, 4, value);
}
