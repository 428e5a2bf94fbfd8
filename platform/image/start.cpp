#include "platform/image/start.h"

#include "platform/debug.h"

using Constructor = void (*)();
extern "C" [[gnu::visibility("hidden")]] const Constructor gConstructorsStart[], gConstructorsEnd[];

extern "C" EFI_STATUS EFIAPI ImageStart(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE* systemTable) {
    BindSystemTable(imageHandle, systemTable);
    for (const Constructor* constructor = gConstructorsStart; constructor != gConstructorsEnd; ++constructor)
        (*constructor)();
    return ImageMain();
}

void Halt(const char* reason) {
    DebugPrint("Halted: %a\n", reason);
    for (;;)
        asm volatile("hlt");
}
