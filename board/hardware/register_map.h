// The registers that the reference board has and a q35 guest has not. Whatever is served here reaches the driver
// through platform/hardware.h; every other access goes to the machine.
#pragma once

#include <functional>

#include "board/hardware/served_registers.h"

namespace board {

struct RegisterBlock {
    RegisterSpace space;
    uint64_t base;
    uint64_t size;
    // `offset` counts from `base`. The value read is cut to the width of the access.
    std::function<uint64_t(uint64_t offset)> read;
    // Without one, writes are dropped.
    std::function<void(uint64_t offset, uint64_t value)> write;
};

// Where blocks overlap, the one added last answers.
void ServeRegisters(RegisterBlock block);

// One register that reads back what was written.
void ServeRegister(RegisterSpace space, uint64_t address, uint64_t initialValue);

void ServeCpuid(uint32_t leaf, const CpuidResult& result);

} // namespace board
