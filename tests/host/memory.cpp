#include "tests/host/memory.h"

#include <malloc.h>
#include <sys/mman.h>

#include <unordered_map>
#include <utility>

#include "tests/host/internal.h"
#include "tests/host/paths.h"

// Present under the sanitizers only.
extern "C" [[gnu::weak]] size_t __sanitizer_get_current_allocated_bytes(); // NOLINT(bugprone-reserved-identifier)

namespace host {
namespace {

constexpr uint8_t FRESH_FILL = 0xA5;

std::unordered_map<void*, size_t> gBlocks;
size_t gBytesInUse;
size_t gAllocationCount;
size_t gLargestAllocation = size_t{256} << 20;
FailureCountdown gFailure;

EFI_STATUS EFIAPI AllocatePool(EFI_MEMORY_TYPE, size_t size, void** buffer) {
    ++gAllocationCount;
    if (gFailure.FailsNow() || size > gLargestAllocation)
        return EFI_OUT_OF_RESOURCES;
    *buffer = std::memset(std::malloc(size), FRESH_FILL, size);
    gBlocks[*buffer] = size;
    gBytesInUse += size;
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI FreePool(void* buffer) {
    const auto block = gBlocks.find(buffer);
    if (block == gBlocks.end())
        Fatal("FreePool of something that is not a live pool block");
    gBytesInUse -= block->second;
    gBlocks.erase(block);
    std::free(buffer);
    return EFI_SUCCESS;
}

// Pages lie below 2 GiB, so that they can be named by the 32-bit fields of ACPI tables.
EFI_STATUS EFIAPI AllocatePages(EFI_ALLOCATE_TYPE type, EFI_MEMORY_TYPE, size_t pages, EFI_PHYSICAL_ADDRESS* memory) {
    ++gAllocationCount;
    if (gFailure.FailsNow() || type == AllocateAddress)
        return EFI_OUT_OF_RESOURCES;
    void* start =
        mmap(nullptr, pages * EFI_PAGE_SIZE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0);
    *memory = reinterpret_cast<uintptr_t>(start);
    return start != MAP_FAILED ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS EFIAPI FreePages(EFI_PHYSICAL_ADDRESS memory, size_t pages) {
    return munmap(reinterpret_cast<void*>(memory), pages * EFI_PAGE_SIZE) == 0 ? EFI_SUCCESS : EFI_NOT_FOUND;
}

void EFIAPI CopyMem(void* destination, const void* source, size_t size) {
    std::memmove(destination, source, size);
}

void EFIAPI SetMem(void* buffer, size_t size, uint8_t value) {
    std::memset(buffer, value, size);
}

} // namespace

void AddMemoryServices(EFI_BOOT_SERVICES& services) {
    services.AllocatePool = AllocatePool;
    services.FreePool = FreePool;
    services.AllocatePages = AllocatePages;
    services.FreePages = FreePages;
    services.CopyMem = CopyMem;
    services.SetMem = SetMem;
}

void* CopyToPool(ByteSpan bytes) {
    void* copy = nullptr;
    if (EFI_ERROR(AllocatePool(EfiBootServicesData, bytes.size(), &copy)))
        return nullptr;
    CopyBytes({static_cast<uint8_t*>(copy), bytes.size()}, bytes);
    return copy;
}

char16_t* CopyToPool(std::u16string_view text) {
    return static_cast<char16_t*>(CopyToPool(BytesOfElements(std::u16string(text) + u'\0')));
}

EFI_STATUS CopyOut(ByteSpan bytes, void* buffer, size_t* size) {
    if (std::exchange(*size, bytes.size()) < bytes.size())
        return EFI_BUFFER_TOO_SMALL;
    if (buffer == nullptr && !bytes.empty())
        return EFI_INVALID_PARAMETER;
    CopyBytes({static_cast<uint8_t*>(buffer), bytes.size()}, bytes);
    return EFI_SUCCESS;
}

size_t PoolBlockCount() {
    return gBlocks.size();
}

size_t PoolBytesInUse() {
    return gBytesInUse;
}

size_t HeapBytesInUse() {
    if (__sanitizer_get_current_allocated_bytes != nullptr)
        return __sanitizer_get_current_allocated_bytes();
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
}

size_t AllocationCount() {
    return gAllocationCount;
}

void FailAllocation(size_t nth) {
    gFailure.Arm(nth);
}

bool AllocationFailurePending() {
    return gFailure.Armed();
}

void SetLargestAllocation(size_t bytes) {
    gLargestAllocation = bytes;
}

} // namespace host
