// The x86 instructions behind platform/hardware.h.
#pragma once

#include "platform/hardware.h"

namespace instructions {

inline uint8_t In(uint16_t port) {
    uint8_t value = 0;
    asm volatile("inb %1, %0" : "=a"(value) : "Nd"(port));
    return value;
}

inline void Out(uint16_t port, uint8_t value) {
    asm volatile("outb %0, %1" : : "a"(value), "Nd"(port));
}

inline uint32_t Load(uint64_t address, unsigned width) {
    switch (width) {
    case sizeof(uint8_t):
        return *reinterpret_cast<volatile uint8_t*>(address);
    case sizeof(uint16_t):
        return *reinterpret_cast<volatile uint16_t*>(address);
    default:
        return *reinterpret_cast<volatile uint32_t*>(address);
    }
}

inline void Store(uint64_t address, unsigned width, uint32_t value) {
    switch (width) {
    case sizeof(uint8_t):
        *reinterpret_cast<volatile uint8_t*>(address) = static_cast<uint8_t>(value);
        break;
    case sizeof(uint16_t):
        *reinterpret_cast<volatile uint16_t*>(address) = static_cast<uint16_t>(value);
        break;
    default:
        *reinterpret_cast<volatile uint32_t*>(address) = value;
    }
}

inline uint64_t Rdmsr(uint32_t index) {
    uint32_t low = 0;
    uint32_t high = 0;
    asm volatile("rdmsr" : "=a"(low), "=d"(high) : "c"(index));
    return uint64_t{high} << 32 | low;
}

inline void Wrmsr(uint32_t index, uint64_t value) {
    asm volatile("wrmsr" : : "a"(static_cast<uint32_t>(value)), "d"(static_cast<uint32_t>(value >> 32)), "c"(index));
}

inline CpuidResult Cpuid(uint32_t leaf) {
    CpuidResult result{};
    asm volatile("cpuid" : "=a"(result.eax), "=b"(result.ebx), "=c"(result.ecx), "=d"(result.edx) : "a"(leaf), "c"(0));
    return result;
}

} // namespace instructions
