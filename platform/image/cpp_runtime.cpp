// What compiled C++ and the standard library's headers call. Where they would throw, the image stops.

#include <cstdlib>
#include <functional>
#include <memory>
#include <new>

#include "platform/image/start.h"

const std::nothrow_t std::nothrow{};

void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return malloc(size);
}

void* operator new(size_t size) {
    void* block = malloc(size);
    if (block == nullptr)
        std::__throw_bad_alloc();
    return block;
}

void* operator new[](size_t size) {
    return operator new(size);
}

void operator delete(void* block) noexcept {
    free(block);
}

void operator delete[](void* block) noexcept {
    free(block);
}

// Lets a shared pointer count without atomic instructions.
char __libc_single_threaded = 1;

extern "C" void __cxa_pure_virtual() {
    Halt("a pure virtual function was called");
}

namespace std {

// Only asked about objects that another version of the library made.
bool _Sp_make_shared_tag::_S_eq(const type_info&) noexcept {
    return false;
}

void __throw_bad_alloc() {
    Halt("out of memory");
}

void __throw_bad_array_new_length() {
    Halt("an array is too long");
}

void __throw_bad_function_call() {
    Halt("an empty function was called");
}

void __throw_length_error(const char* where) {
    Halt(where);
}

void __throw_logic_error(const char* where) {
    Halt(where);
}

void __throw_out_of_range(const char* where) {
    Halt(where);
}

void __throw_out_of_range_fmt(const char* where, ...) {
    Halt(where);
}

} // namespace std
