#pragma once

#include "platform/uefi/hii.h"

// Configuration Access for forms whose buffer varstores are plain UEFI variables of the same name and GUID. It has no
// Callback. Whoever publishes such forms installs it on their handle.
extern EFI_HII_CONFIG_ACCESS_PROTOCOL VARIABLE_CONFIG_ACCESS;
