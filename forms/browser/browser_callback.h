#pragma once

#include "platform/uefi/hii.h"

// Lets a driver that the engine has called read or change the cached value of one of its buffer varstores. The data
// are the blocks of a configuration string, without its header.
EFI_STATUS EFIAPI BrowserCallback(EFI_FORM_BROWSER2_PROTOCOL* self, size_t* resultsSize, char16_t* results,
                                  BOOLEAN retrieve, const EFI_GUID* variableGuid, const char16_t* variableName);
