#include "platform/uefi/services.h"

EFI_HANDLE gImageHandle;
EFI_SYSTEM_TABLE* gST;
EFI_BOOT_SERVICES* gBS;
EFI_RUNTIME_SERVICES* gRT;

void BindSystemTable(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE* systemTable) {
    gImageHandle = imageHandle;
    gST = systemTable;
    gBS = systemTable->BootServices;
    gRT = systemTable->RuntimeServices;
}
