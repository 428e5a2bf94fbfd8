// The C library's heap, over the pool, and its block moves.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <emmintrin.h>

#include "platform/uefi/services.h"

namespace {

constexpr size_t HEAP_ALIGNMENT = 16;

// Stands right before the bytes that the caller gets. The pool aligns to 8 only.
struct BlockHeader {
    void* poolBlock;
    size_t size;
};
static_assert(sizeof(BlockHeader) == HEAP_ALIGNMENT);

BlockHeader& HeaderOf(void* block) {
    return static_cast<BlockHeader*>(block)[-1];
}

// Whole words are moved because an emulator runs the string instructions a byte at a time.
using Word = __m128i;

Word LoadWord(const uint8_t* from) {
    return _mm_loadu_si128(reinterpret_cast<const Word*>(from));
}

void StoreWord(uint8_t* to, Word word) {
    _mm_storeu_si128(reinterpret_cast<Word*>(to), word);
}

void CopyForward(uint8_t* to, const uint8_t* from, size_t size) {
    size_t done = 0;
#pragma clang loop unroll_count(4)
    for (; size - done >= sizeof(Word); done += sizeof(Word))
        StoreWord(to + done, LoadWord(from + done));
#pragma clang loop vectorize(disable) unroll(disable)
    for (; done < size; ++done)
        to[done] = from[done];
}

void CopyBackward(uint8_t* to, const uint8_t* from, size_t size) {
    for (; size >= sizeof(Word); size -= sizeof(Word))
        StoreWord(to + size - sizeof(Word), LoadWord(from + size - sizeof(Word)));
    while (size-- > 0)
        to[size] = from[size];
}

} // namespace

extern "C" {

void* malloc(size_t size) noexcept {
    constexpr size_t OVERHEAD = sizeof(BlockHeader) + HEAP_ALIGNMENT - 1;
    void* poolBlock = nullptr;
    if (size > SIZE_MAX - OVERHEAD || EFI_ERROR(gBS->AllocatePool(EfiBootServicesData, size + OVERHEAD, &poolBlock)))
        return nullptr;
    void* block = reinterpret_cast<void*>((reinterpret_cast<uintptr_t>(poolBlock) + OVERHEAD) & ~(HEAP_ALIGNMENT - 1));
    HeaderOf(block) = {poolBlock, size};
    return block;
}

void free(void* block) noexcept {
    if (block != nullptr)
        gBS->FreePool(HeaderOf(block).poolBlock);
}

void* calloc(size_t count, size_t elementSize) noexcept {
    size_t size = 0;
    void* block = __builtin_mul_overflow(count, elementSize, &size) ? nullptr : malloc(size);
    return block != nullptr ? memset(block, 0, size) : nullptr;
}

void* realloc(void* block, size_t size) noexcept {
    void* resized = malloc(size);
    if (block != nullptr && resized != nullptr) {
        memcpy(resized, block, size < HeaderOf(block).size ? size : HeaderOf(block).size);
        free(block);
    }
    return resized;
}

void* memcpy(void* to, const void* from, size_t size) noexcept {
    CopyForward(static_cast<uint8_t*>(to), static_cast<const uint8_t*>(from), size);
    return to;
}

void* memmove(void* to, const void* from, size_t size) noexcept {
    const auto copy = to <= from ? CopyForward : CopyBackward;
    copy(static_cast<uint8_t*>(to), static_cast<const uint8_t*>(from), size);
    return to;
}

void* memset(void* to, int value, size_t size) noexcept {
    auto* bytes = static_cast<uint8_t*>(to);
    const Word word = _mm_set1_epi8(static_cast<char>(value));
    size_t done = 0;
#pragma clang loop unroll_count(4)
    for (; size - done >= sizeof(Word); done += sizeof(Word))
        StoreWord(bytes + done, word);
#pragma clang loop vectorize(disable) unroll(disable)
    for (; done < size; ++done)
        bytes[done] = static_cast<uint8_t>(value);
    return to;
}

} // extern "C"
