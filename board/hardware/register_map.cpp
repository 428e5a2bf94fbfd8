#include "board/hardware/register_map.h"

#include <vector>

namespace board {
namespace {

struct CpuidLeaf {
    uint32_t leaf;
    CpuidResult result;
};

std::vector<RegisterBlock> gBlocks;
std::vector<CpuidLeaf> gLeaves;

const RegisterBlock* FindBlock(RegisterSpace space, uint64_t address) {
    const auto block = std::find_if(gBlocks.rbegin(), gBlocks.rend(), [&](const RegisterBlock& each) {
        return each.space == space && address - each.base < each.size;
    });
    return block != gBlocks.rend() ? &*block : nullptr;
}

BOOLEAN EFIAPI Read(RegisterSpace space, uint64_t address, unsigned width, uint64_t* value) {
    const RegisterBlock* block = FindBlock(space, address);
    if (block != nullptr)
        *value = block->read(address - block->base) & UINT64_MAX >> (64 - 8 * width);
    return block != nullptr;
}

BOOLEAN EFIAPI Write(RegisterSpace space, uint64_t address, unsigned, uint64_t value) {
    const RegisterBlock* block = FindBlock(space, address);
    if (block != nullptr && block->write)
        block->write(address - block->base, value);
    return block != nullptr;
}

BOOLEAN EFIAPI ReadCpuid(uint32_t leaf, CpuidResult* result) {
    const auto found =
        std::find_if(gLeaves.rbegin(), gLeaves.rend(), [&](const CpuidLeaf& each) { return each.leaf == leaf; });
    if (found != gLeaves.rend())
        *result = found->result;
    return found != gLeaves.rend();
}

void InstallOnce() {
    static SERVED_REGISTERS_PROTOCOL protocol{Read, Write, ReadCpuid};
    if (!IsProtocolInstalled(SERVED_REGISTERS_PROTOCOL::GUID))
        InstallProtocolOnNewHandle(&protocol);
}

} // namespace

void ServeRegisters(RegisterBlock block) {
    InstallOnce();
    gBlocks.push_back(std::move(block));
}

void ServeRegister(RegisterSpace space, uint64_t address, uint64_t initialValue) {
    static std::vector<uint64_t> values;
    const size_t index = values.size();
    values.push_back(initialValue);
    ServeRegisters({.space = space,
                    .base = address,
                    .size = 1,
                    .read = [index](uint64_t) { return values[index]; },
                    .write = [index](uint64_t, uint64_t value) { values[index] = value; }});
}

void ServeCpuid(uint32_t leaf, const CpuidResult& result) {
    InstallOnce();
    gLeaves.push_back({leaf, result});
}

} // namespace board
