// The graphics library's complaints go to the debug log.

#include <cstdarg>
#include <cstdio>

#include <SkTypes.h>

#include "platform/debug.h"

void SkDebugf(const char* format, ...) {
    char text[DEBUG_BUFFER_SIZE];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    DebugPrint("%a", text);
}
