#pragma once

// The engine's Form Browser 2 protocol.

#include <optional>

#include "platform/pool.h"
#include "platform/uefi/hii.h"

extern EFI_FORM_BROWSER2_PROTOCOL gFormBrowser2Instance;

// The package lists and the formset that the running SendForm shows. Empty outside SendForm.
extern PoolArray<EFI_HII_HANDLE> gSendFormHandles;
extern std::optional<EFI_GUID> gSendFormFormsetGuid;

// Removes the browser that another driver installed, so that the engine's is the one that drivers find.
void UninstallExistingFormBrowser2();
