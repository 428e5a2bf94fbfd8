// How the hardware seam asks the reference board for registers that the machine below it lacks. The board's side is in
// register_map.h.
#pragma once

#include <optional>

#include "platform/hardware.h"
#include "platform/protocol.h"

namespace board {

enum class RegisterSpace : uint32_t { Port, Memory, Msr };

// Each member answers whether the board serves that register.
struct SERVED_REGISTERS_PROTOCOL {
    static constexpr EFI_GUID GUID = "B6E0417C-53A9-4D82-8C1F-0D94E7325AB8"_guid;

    BOOLEAN(EFIAPI* Read)(RegisterSpace, uint64_t address, unsigned width, uint64_t* value);
    BOOLEAN(EFIAPI* Write)(RegisterSpace, uint64_t address, unsigned width, uint64_t value);
    BOOLEAN(EFIAPI* Cpuid)(uint32_t leaf, CpuidResult* result);
};

inline std::optional<uint64_t> ReadServedRegister(RegisterSpace space, uint64_t address, unsigned width) {
    const auto* registers = LocateProtocol<SERVED_REGISTERS_PROTOCOL>();
    uint64_t value = 0;
    return registers != nullptr && registers->Read(space, address, width, &value) ? std::optional(value) : std::nullopt;
}

inline bool WriteServedRegister(RegisterSpace space, uint64_t address, unsigned width, uint64_t value) {
    const auto* registers = LocateProtocol<SERVED_REGISTERS_PROTOCOL>();
    return registers != nullptr && registers->Write(space, address, width, value);
}

inline std::optional<CpuidResult> ServedCpuid(uint32_t leaf) {
    const auto* registers = LocateProtocol<SERVED_REGISTERS_PROTOCOL>();
    CpuidResult result{};
    return registers != nullptr && registers->Cpuid(leaf, &result) ? std::optional(result) : std::nullopt;
}

} // namespace board
