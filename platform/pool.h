// Boot-services pool memory. Every allocation here can fail, and says so.
#pragma once

#include <algorithm>
#include <cstring>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>

#include "platform/uefi/services.h"

// A zero-filled pool buffer, or null.
void* AllocateZeroedBuffer(size_t size);

// Frees a pool buffer, if there is one, and leaves the pointer null.
template <typename T>
EFI_STATUS FreePoolAndNull(T** buffer) {
    if (buffer == nullptr || *buffer == nullptr)
        return EFI_SUCCESS;
    return gBS->FreePool(const_cast<std::remove_const_t<T>*>(std::exchange(*buffer, nullptr)));
}

// Overwrites a secret with zeros in a way that the optimiser may not drop.
void WipeMemory(void* buffer, size_t size);

struct PoolDeleter {
    template <typename T>
    void operator()(T* buffer) const {
        if constexpr (!std::is_void_v<T>)
            std::destroy_at(buffer);
        FreePoolAndNull(&buffer);
    }
};

// The one owner of a pool buffer: an object, or an array of plain elements.
template <typename T>
using PoolPtr = std::unique_ptr<T, PoolDeleter>;

// A terminated UTF-16 text in the pool; null stands for no text.
using PoolString = PoolPtr<char16_t[]>;

// A new object in the pool, or null.
template <typename T, typename... Arguments>
PoolPtr<T> MakePoolObject(Arguments&&... arguments) {
    static_assert(alignof(T) <= 8, "the pool aligns to 8 bytes");
    void* memory = AllocateZeroedBuffer(sizeof(T));
    return PoolPtr<T>(memory != nullptr ? new (memory) T(std::forward<Arguments>(arguments)...) : nullptr);
}

// `count` zero-filled elements in the pool, or null.
template <typename T>
PoolPtr<T[]> MakePoolBuffer(size_t count) {
    static_assert(std::is_trivially_destructible_v<T>);
    if (count > SIZE_MAX / sizeof(T))
        return nullptr;
    return PoolPtr<T[]>(static_cast<T*>(AllocateZeroedBuffer(count * sizeof(T))));
}

// The growable array of code that must survive a failed allocation. A call that returns false has changed nothing.
template <typename T>
class PoolArray {
public:
    constexpr PoolArray() = default;
    PoolArray(PoolArray&& other) noexcept { Swap(other); }
    PoolArray& operator=(PoolArray&& other) noexcept {
        PoolArray(std::move(other)).Swap(*this);
        return *this;
    }
    ~PoolArray() { Reset(); }

    // Takes over a pool buffer of `count` elements, such as one that the firmware returned.
    static PoolArray Adopt(T* elements, size_t count) {
        PoolArray array;
        array.m_elements = elements;
        array.m_size = array.m_capacity = elements != nullptr ? count : 0;
        return array;
    }

    // Gives the buffer away; whoever takes it frees it.
    [[nodiscard]] T* Release() {
        m_size = m_capacity = 0;
        return std::exchange(m_elements, nullptr);
    }

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    T* data() { return m_elements; }
    const T* data() const { return m_elements; }
    T* begin() { return m_elements; }
    const T* begin() const { return m_elements; }
    T* end() { return m_elements + m_size; }
    const T* end() const { return m_elements + m_size; }
    T& back() { return m_elements[m_size - 1]; }
    const T& back() const { return m_elements[m_size - 1]; }
    T& operator[](size_t index) { return m_elements[index]; }
    const T& operator[](size_t index) const { return m_elements[index]; }

    [[nodiscard]] bool Reserve(size_t capacity) {
        static_assert(alignof(T) <= 8, "the pool aligns to 8 bytes");
        if (capacity <= m_capacity)
            return true;
        // NOLINTNEXTLINE(bugprone-sizeof-expression): the elements may themselves be pointers.
        constexpr size_t ELEMENT_SIZE = sizeof(T);
        T* elements = capacity <= SIZE_MAX / ELEMENT_SIZE
                          ? static_cast<T*>(AllocateZeroedBuffer(capacity * ELEMENT_SIZE))
                          : nullptr;
        if (elements == nullptr)
            return false;
        std::uninitialized_move(begin(), end(), elements);
        std::destroy(begin(), end());
        FreePoolAndNull(&m_elements);
        m_elements = elements;
        m_capacity = capacity;
        return true;
    }

    // New elements are zero-filled.
    [[nodiscard]] bool Resize(size_t size) {
        if (size > m_size) {
            if (!MakeRoom(size - m_size))
                return false;
            std::uninitialized_value_construct(end(), begin() + size);
            m_size = size;
        }
        Truncate(size);
        return true;
    }

    [[nodiscard]] bool Append(T element) {
        if (!MakeRoom(1))
            return false;
        new (m_elements + m_size++) T(std::move(element));
        return true;
    }

    // `elements` must not lie in this array.
    [[nodiscard]] bool AppendAll(std::span<const T> elements) {
        if (!MakeRoom(elements.size()))
            return false;
        std::uninitialized_copy(elements.begin(), elements.end(), end());
        m_size += elements.size();
        return true;
    }

    [[nodiscard]] bool Assign(std::span<const T> elements) {
        PoolArray copy;
        if (!copy.AppendAll(elements))
            return false;
        Swap(copy);
        return true;
    }

    [[nodiscard]] bool Insert(size_t index, T element) {
        if (!Append(std::move(element)))
            return false;
        std::rotate(begin() + index, end() - 1, end());
        return true;
    }

    void RemoveAt(size_t index) {
        std::move(begin() + index + 1, end(), begin() + index);
        Truncate(m_size - 1);
    }

    template <typename Predicate>
    void RemoveIf(Predicate predicate) {
        Truncate(static_cast<size_t>(std::remove_if(begin(), end(), predicate) - begin()));
    }

    // Drops the elements from `size` on and keeps the buffer.
    void Truncate(size_t size) {
        if (size >= m_size)
            return;
        std::destroy(begin() + size, end());
        m_size = size;
    }

    // Drops all elements and frees the buffer.
    void Reset() {
        Truncate(0);
        FreePoolAndNull(&m_elements);
        m_capacity = 0;
    }

private:
    bool MakeRoom(size_t count) {
        if (count <= m_capacity - m_size)
            return true;
        return count <= SIZE_MAX - m_size && Reserve(std::max(m_size + count, m_capacity * 2));
    }

    void Swap(PoolArray& other) {
        std::swap(m_elements, other.m_elements);
        std::swap(m_size, other.m_size);
        std::swap(m_capacity, other.m_capacity);
    }

    T* m_elements = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
};

using PoolBytes = PoolArray<uint8_t>;
