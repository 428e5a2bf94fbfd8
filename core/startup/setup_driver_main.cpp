#include "core/startup/driver_entry.h"
#include "platform/image/start.h"

EFI_STATUS ImageMain() {
    return SetupDriverEntry(gImageHandle, gST);
}
