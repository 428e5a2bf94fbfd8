// What the libraries ask of an operating system. The C library's own versions would reach thread-local storage or make
// system calls. There is one thread, so nothing ever has to wait for a lock.

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include <semaphore.h>

#include "platform/debug.h"
#include "platform/image/start.h"

namespace {

int gErrorNumber;

} // namespace

extern "C" {

int* __errno_location() noexcept {
    return &gErrorNumber;
}

// The C library's name for it among its own routines.
int* ___errno_location() noexcept {
    return &gErrorNumber;
}

void abort() noexcept {
    Halt("a library gave up");
}

// An image is never asked to end.
int atexit(void (*)()) noexcept {
    return 0;
}

char* getenv(const char*) noexcept {
    return nullptr;
}

int sem_init(sem_t*, int, unsigned) noexcept {
    return 0;
}

int sem_destroy(sem_t*) noexcept {
    return 0;
}

int sem_post(sem_t*) noexcept {
    return 0;
}

int sem_wait(sem_t*) {
    Halt("a lock was taken twice");
}

} // extern "C"
