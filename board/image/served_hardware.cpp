// The hardware of the reference board: registers that the board serves come from it, all others from the machine.

#include "board/hardware/served_registers.h"
#include "platform/hardware.h"
#include "platform/image/instructions.h"

using board::ReadServedRegister;
using board::RegisterSpace;
using board::WriteServedRegister;

uint8_t IoRead8(uint16_t port) {
    const std::optional served = ReadServedRegister(RegisterSpace::Port, port, sizeof(uint8_t));
    return served ? static_cast<uint8_t>(*served) : instructions::In(port);
}

void IoWrite8(uint16_t port, uint8_t value) {
    if (!WriteServedRegister(RegisterSpace::Port, port, sizeof(value), value))
        instructions::Out(port, value);
}

uint32_t MmioRead(uint64_t address, unsigned width) {
    const std::optional served = ReadServedRegister(RegisterSpace::Memory, address, width);
    return served ? static_cast<uint32_t>(*served) : instructions::Load(address, width);
}

void MmioWrite(uint64_t address, unsigned width, uint32_t value) {
    if (!WriteServedRegister(RegisterSpace::Memory, address, width, value))
        instructions::Store(address, width, value);
}

uint64_t ReadMsr(uint32_t index) {
    const std::optional served = ReadServedRegister(RegisterSpace::Msr, index, sizeof(uint64_t));
    return served ? *served : instructions::Rdmsr(index);
}

void WriteMsr(uint32_t index, uint64_t value) {
    if (!WriteServedRegister(RegisterSpace::Msr, index, sizeof(value), value))
        instructions::Wrmsr(index, value);
}

CpuidResult Cpuid(uint32_t leaf) {
    const std::optional served = board::ServedCpuid(leaf);
    return served ? *served : instructions::Cpuid(leaf);
}
