// The part of platform/hardware.h that no board has a reason to serve differently.

#include "platform/hardware.h"

uint64_t ReadTimeStampCounter() {
    return __builtin_ia32_rdtsc();
}

void CpuPause() {
    asm volatile("pause" : : : "memory");
}
