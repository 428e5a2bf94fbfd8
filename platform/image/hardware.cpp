// The hardware of a real board: every access is the instruction itself.

#include "platform/hardware.h"

#include "platform/image/instructions.h"

uint8_t IoRead8(uint16_t port) {
    return instructions::In(port);
}

void IoWrite8(uint16_t port, uint8_t value) {
    instructions::Out(port, value);
}

uint32_t MmioRead(uint64_t address, unsigned width) {
    return instructions::Load(address, width);
}

void MmioWrite(uint64_t address, unsigned width, uint32_t value) {
    instructions::Store(address, width, value);
}

uint64_t ReadMsr(uint32_t index) {
    return instructions::Rdmsr(index);
}

void WriteMsr(uint32_t index, uint64_t value) {
    instructions::Wrmsr(index, value);
}

CpuidResult Cpuid(uint32_t leaf) {
    return instructions::Cpuid(leaf);
}
