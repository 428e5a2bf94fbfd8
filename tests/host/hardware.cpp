/*
 * Stands in for the processor's port, memory, MSR, CPUID and time stamp access in tests. Reads and
 * writes are first offered to the board's served registers, and the maps of the one Hardware
 * object from TestHardware take what the board does not serve. Tests fill those maps beforehand
 * and look at portWrites afterwards. Time and pauses come from the host clock and not from the
 * real processor.
 */
#include "tests/host/hardware.h"

#include "board/hardware/served_registers.h"
#include "tests/host/clock.h"
#include "tests/host/machine.h"

namespace {

constexpr uint16_t RESET_CONTROL_PORT = 0xCF9;
constexpr uint8_t RESET_CPU = 0x04;
constexpr uint8_t FULL_RESET = 0x08;

template <typename Key, typename Value>
Value ValueOr(const std::map<Key, Value>& map, Key key, Value fallback) {
    return map.contains(key) ? map.at(key) : fallback;
}

} // namespace

host::Hardware& host::TestHardware() {
    static Hardware hardware;
    return hardware;
}

// Stores the lowest byte first: SetMemory(0x1000, 2, 0x1234) puts 0x34 at 0x1000 and 0x12 at
// 0x1001. MmioRead puts the bytes together in the same order, so a wide write can be read back in
// narrower pieces.
void host::Hardware::SetMemory(uint64_t address, unsigned width, uint32_t value) {
    for (unsigned i = 0; i < width; ++i)
        memory[address + i] = static_cast<uint8_t>(value >> 8 * i);
}

uint8_t IoRead8(uint16_t port) {
    const std::optional served = board::ReadServedRegister(board::RegisterSpace::Port, port, 1);
    return served ? static_cast<uint8_t>(*served) : ValueOr<uint16_t, uint8_t>(host::TestHardware().ports, port, 0xFF);
}

void IoWrite8(uint16_t port, uint8_t value) {
    // Recorded before the reset below, so that the write which resets is in portWrites too. The
    // value does not go into `ports`; a later read of an unserved port still gives what the test
    // put there.
    host::TestHardware().portWrites.push_back({port, value});
    // 0x06 has the 0x04 bit without 0x08 and resets warm; 0x0E has both and resets cold.
    if (port == RESET_CONTROL_PORT && (value & RESET_CPU) != 0)
        host::ResetMachine((value & FULL_RESET) != 0 ? EfiResetCold : EfiResetWarm);
    board::WriteServedRegister(board::RegisterSpace::Port, port, 1, value);
}

uint32_t MmioRead(uint64_t address, unsigned width) {
    if (const std::optional served = board::ReadServedRegister(board::RegisterSpace::Memory, address, width))
        return static_cast<uint32_t>(*served);
    uint32_t value = 0;
    for (unsigned i = 0; i < width; ++i)
        value |= uint32_t{ValueOr<uint64_t, uint8_t>(host::TestHardware().memory, address + i, 0)} << 8 * i;
    return value;
}

void MmioWrite(uint64_t address, unsigned width, uint32_t value) {
    // A write that the board takes reaches neither `memory` nor onMemoryWrite.
    if (board::WriteServedRegister(board::RegisterSpace::Memory, address, width, value))
        return;
    host::TestHardware().SetMemory(address, width, value);
    if (host::TestHardware().onMemoryWrite)
        host::TestHardware().onMemoryWrite(address, value);
}

uint64_t ReadMsr(uint32_t index) {
    return board::ReadServedRegister(board::RegisterSpace::Msr, index, sizeof(uint64_t))
        .value_or(ValueOr<uint32_t, uint64_t>(host::TestHardware().msrs, index, 0));
}

void WriteMsr(uint32_t index, uint64_t value) {
    if (!board::WriteServedRegister(board::RegisterSpace::Msr, index, sizeof(uint64_t), value))
        host::TestHardware().msrs[index] = value;
}

CpuidResult Cpuid(uint32_t leaf) {
    return board::ServedCpuid(leaf).value_or(ValueOr(host::TestHardware().cpuid, leaf, CpuidResult{}));
}

uint64_t ReadTimeStampCounter() {
    // The counter runs at one tick per nanosecond of the host clock.
    return std::chrono::nanoseconds(host::Now()).count();
}

void CpuPause() {
    host::PollFoundNothing();
}
