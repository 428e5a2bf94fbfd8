#pragma once

#include <cstdint>
#include <utility>

class WeakLink;

// Base of the toolkit's shared objects. `Ref` keeps one alive, `WeakRef` watches one, a raw pointer only borrows.
class RefCounted {
public:
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

    void AddRef() { ++m_references; }
    void Release();

    // True once the object's life is over for everyone but the callers that still have it on their stack.
    bool IsRetired() const { return m_retired; }

protected:
    RefCounted() = default;
    virtual ~RefCounted() = default;

    // Empties every weak reference to the object, now and from now on.
    void Retire();

private:
    friend class WeakLink;

    uint32_t m_references = 0;
    bool m_retired = false;
    WeakLink* m_firstWatcher = nullptr;
};

template <typename T>
class Ref {
public:
    constexpr Ref() = default;
    Ref(T* object) : m_object(object) {
        if (m_object) {
            m_object->AddRef();
        }
    }
    Ref(const Ref& other) : Ref(other.m_object) {}
    Ref(Ref&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    ~Ref() {
        if (m_object) {
            m_object->Release();
        }
    }

    Ref& operator=(Ref other) noexcept {
        std::swap(m_object, other.m_object);
        return *this;
    }

    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    operator T*() const { return m_object; }

private:
    T* m_object = nullptr;
};

// The untyped part of `WeakRef`: a node in the watched object's list of watchers.
class WeakLink {
protected:
    constexpr WeakLink() = default;
    ~WeakLink() { Watch(nullptr); }

    void Watch(RefCounted* object);
    RefCounted* Watched() const { return m_object; }

private:
    friend class RefCounted;

    RefCounted* m_object = nullptr;
    WeakLink* m_previous = nullptr;
    WeakLink* m_next = nullptr;
};

// A pointer that turns null when its object is retired or destroyed. Use it for whatever is remembered across a
// callback or a loop turn and is not part of the holder's own subtree.
template <typename T>
class WeakRef : private WeakLink {
public:
    constexpr WeakRef() = default;
    WeakRef(T* object) { Watch(object); }
    WeakRef(const WeakRef& other) : WeakLink() { Watch(other.Watched()); }

    WeakRef& operator=(const WeakRef& other) {
        Watch(other.Watched());
        return *this;
    }
    WeakRef& operator=(T* object) {
        Watch(object);
        return *this;
    }

    T* Get() const { return static_cast<T*>(Watched()); }
    T* operator->() const { return Get(); }
    operator T*() const { return Get(); }
};
