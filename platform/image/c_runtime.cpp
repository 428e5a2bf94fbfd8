// What the libraries ask of an operating system. The C library's own versions would reach thread-local storage or make
// system calls. There is one thread, so nothing ever has to wait for a lock.

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

// Only libpng writes to a stream: its warnings, which go to the debug log.
FILE* stderr = nullptr;

int fprintf(FILE*, const char* format, ...) {
    char text[DEBUG_BUFFER_SIZE];
    va_list arguments;
    va_start(arguments, format);
    const int length = vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    DebugPrint("%a", text);
    return length;
}

int fputc(int character, FILE* stream) {
    fprintf(stream, "%c", character);
    return character;
}

// libpng's picture reader closes the streams that it opened itself. The image only ever hands it memory.
int fclose(FILE*) {
    return EOF;
}

// The C library's formatter refers to these for "%m", "%ls" and shared streams, none of which is used.
char* strerror(int) noexcept {
    return const_cast<char*>("error");
}

int wctomb(char*, wchar_t) noexcept {
    return -1;
}

int __lockfile(FILE*) {
    return 0;
}

void __unlockfile(FILE*) {}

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
