/*
 * Counts heap use and provides the pool, page and memory-copy boot services. Without the address
 * sanitizer, the malloc family is replaced by wrappers that keep live and peak totals around the C
 * library's own functions; with it, a hook notes block sizes and the sanitizer supplies the total.
 * Pool blocks come from malloc and so show up in the heap figures as well as in a table of their
 * own. Pool and page requests share one request counter and one armed failure.
 */
#include "tests/host/memory.h"

#include <malloc.h>
#include <sys/mman.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "tests/host/internal.h"
#include "tests/host/paths.h"

// Present under the sanitizers only.
extern "C" [[gnu::weak]] size_t __sanitizer_get_current_allocated_bytes(); // NOLINT(bugprone-reserved-identifier)
extern "C" [[gnu::weak]] int __sanitizer_install_malloc_and_free_hooks(    // NOLINT(bugprone-reserved-identifier)
    void (*mallocHook)(const volatile void*, size_t), void (*freeHook)(const volatile void*));

namespace {

// The largest block asked of the heap since the last ResetHeapPeak, counted with or without the sanitizers.
std::atomic<size_t> gLargestBlock;

// Raises the maximum without a lock. A failed exchange reloads `largest`, and the loop ends once
// another thread has stored something as large. With 100 stored, 300 replaces it and 50 changes
// nothing.
void NoteBlockSize(size_t size) {
    for (size_t largest = gLargestBlock; size > largest && !gLargestBlock.compare_exchange_weak(largest, size);) {
    }
}

} // namespace

#if !defined(__SANITIZE_ADDRESS__) && !__has_feature(address_sanitizer)
#define HOST_COUNTS_HEAP 1

// The C library's heap, counted: every block's usable size while it is live, and the most that was live at once.
extern "C" {
// The C library's entry points under other names; calling malloc from the wrapper below would
// recurse.
void* __libc_malloc(size_t size);                     // NOLINT(bugprone-reserved-identifier)
void* __libc_calloc(size_t count, size_t size);       // NOLINT(bugprone-reserved-identifier)
void* __libc_realloc(void* block, size_t size);       // NOLINT(bugprone-reserved-identifier)
void* __libc_memalign(size_t alignment, size_t size); // NOLINT(bugprone-reserved-identifier)
void __libc_free(void* block);                        // NOLINT(bugprone-reserved-identifier)
}

namespace {

std::atomic<int64_t> gHeapLive;
std::atomic<int64_t> gHeapPeak;

void* Counted(void* block) {
    if (block != nullptr) {
        // The usable size is counted, not the requested one, because `free` gets only a pointer
        // and has to subtract the same number.
        NoteBlockSize(malloc_usable_size(block));
        const int64_t live = gHeapLive += static_cast<int64_t>(malloc_usable_size(block));
        for (int64_t peak = gHeapPeak; live > peak && !gHeapPeak.compare_exchange_weak(peak, live);) {
        }
    }
    return block;
}

// Has to run before the block is released, as the size can be read only from a live block.
void Uncount(void* block) {
    if (block != nullptr) {
        gHeapLive -= static_cast<int64_t>(malloc_usable_size(block));
    }
}

} // namespace

extern "C" {
void* malloc(size_t size) noexcept {
    return Counted(__libc_malloc(size));
}
void* calloc(size_t count, size_t size) noexcept {
    return Counted(__libc_calloc(count, size));
}
void* realloc(void* block, size_t size) noexcept {
    // Taken off first, since the old block may be gone after the call. So the peak never holds the
    // old and the new size together.
    Uncount(block);
    // Size 0 frees an existing block and gives null, which is passed on without counting anything
    // again.
    void* resized = __libc_realloc(block, size);
    // A failed resize leaves the old block as it was.
    return Counted(resized != nullptr || size == 0 ? resized : block);
}
void free(void* block) noexcept {
    Uncount(block);
    __libc_free(block);
}
void* memalign(size_t alignment, size_t size) noexcept {
    return Counted(__libc_memalign(alignment, size));
}
void* aligned_alloc(size_t alignment, size_t size) noexcept {
    return Counted(__libc_memalign(alignment, size));
}
int posix_memalign(void** block, size_t alignment, size_t size) noexcept {
    *block = Counted(__libc_memalign(alignment, size));
    // The result is an error number, and null for a block of size 0 is not an error.
    return *block != nullptr || size == 0 ? 0 : ENOMEM;
}
}
#else

namespace {

void NoteAllocation(const volatile void* /*block*/, size_t size) {
    NoteBlockSize(size);
}

// Does nothing, but the hooks are installed as a pair.
void NoteFree(const volatile void* /*block*/) {}

// The symbol is weak and is null without the sanitizer's runtime, so it is tested before the call.
[[maybe_unused]] const bool gHooksInstalled = __sanitizer_install_malloc_and_free_hooks != nullptr &&
                                              __sanitizer_install_malloc_and_free_hooks(NoteAllocation, NoteFree) != 0;

} // namespace
#endif

namespace host {
namespace {

// Not zero, so that code which relies on zeroed pool memory does not work by chance.
constexpr uint8_t FRESH_FILL = 0xA5;

// Every live pool block with its requested size; FreePool accepts nothing else.
std::unordered_map<void*, size_t> gBlocks;
size_t gBytesInUse;
size_t gAllocationCount;
size_t gLargestAllocation = size_t{256} << 20;
FailureCountdown gFailure;

EFI_STATUS EFIAPI AllocatePool(EFI_MEMORY_TYPE, size_t size, void** buffer) {
    // Refused requests count too.
    ++gAllocationCount;
    // The countdown is asked first, so a request that is too large still uses up its place in it.
    if (gFailure.FailsNow() || size > gLargestAllocation)
        return EFI_OUT_OF_RESOURCES;
    *buffer = std::memset(std::malloc(size), FRESH_FILL, size);
    gBlocks[*buffer] = size;
    gBytesInUse += size;
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI FreePool(void* buffer) {
    // Null is not in the table either, so freeing it ends the test.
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
    // A request for a fixed address is refused.
    if (gFailure.FailsNow() || type == AllocateAddress)
        return EFI_OUT_OF_RESOURCES;
    void* start =
        mmap(nullptr, pages * EFI_PAGE_SIZE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0);
    *memory = reinterpret_cast<uintptr_t>(start);
    return start != MAP_FAILED ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS EFIAPI FreePages(EFI_PHYSICAL_ADDRESS memory, size_t pages) {
    // Pages are not in gBlocks, so PoolBlockCount and PoolBytesInUse say nothing about them.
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
    // Going through the service makes these copies subject to FailAllocation and the size limit.
    if (EFI_ERROR(AllocatePool(EfiBootServicesData, bytes.size(), &copy)))
        return nullptr;
    CopyBytes({static_cast<uint8_t*>(copy), bytes.size()}, bytes);
    return copy;
}

char16_t* CopyToPool(std::u16string_view text) {
    // The temporary string adds the terminator: "ab" becomes six bytes.
    return static_cast<char16_t*>(CopyToPool(BytesOfElements(std::u16string(text) + u'\0')));
}

EFI_STATUS CopyOut(ByteSpan bytes, void* buffer, size_t* size) {
    // The needed size is stored before the comparison: 10 bytes for a buffer of 4 leave 10 in
    // `size` and copy nothing. An exact fit passes.
    if (std::exchange(*size, bytes.size()) < bytes.size())
        return EFI_BUFFER_TOO_SMALL;
    // Reached only when the caller claimed enough room. Null with size 0 is the usual question for
    // the size and ends above, unless there is nothing to copy.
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
#ifdef HOST_COUNTS_HEAP
    return static_cast<size_t>(gHeapLive.load());
#else
    return __sanitizer_get_current_allocated_bytes();
#endif
}

size_t HeapPeakBytes() {
#ifdef HOST_COUNTS_HEAP
    return static_cast<size_t>(gHeapPeak.load());
#else
    return HeapBytesInUse();
#endif
}

void ResetHeapPeak() {
#ifdef HOST_COUNTS_HEAP
    // Starts at what is live now, not at zero, because those blocks are part of any later peak.
    gHeapPeak = gHeapLive.load();
#endif
    gLargestBlock = 0;
}

size_t LargestHeapBlock() {
    return gLargestBlock;
}

size_t AllocationCount() {
    return gAllocationCount;
}

void FailAllocation(size_t nth) {
    // With 0 the next request fails; with 2 two requests get past the countdown and the third
    // fails.
    gFailure.Arm(nth);
}

bool AllocationFailurePending() {
    return gFailure.Armed();
}

void SetLargestAllocation(size_t bytes) {
    // A request of exactly this size is still allowed.
    gLargestAllocation = bytes;
}

} // namespace host
