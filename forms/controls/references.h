#pragma once

// Where REF controls lead.

#include <optional>

#include "platform/pool.h"
#include "platform/uefi/types.h"

struct SETUP_PAGE_RECORD;

// Sets the target of every REF that names a question, another formset or a device.
void ResolveAllRefTargets();

// The id of the first page in use that shows that form.
std::optional<uint16_t> FindPageByFormset(const EFI_GUID& formsetGuid, uint16_t formId);

// The device path of the package list's driver as text; null when it has none.
PoolString GetHiiHandleDevicePathText(EFI_HII_HANDLE handle);
// Whether the page is in use and belongs to the driver with that device path.
bool IsPageOfDevice(const SETUP_PAGE_RECORD& page, const char16_t* devicePathText);
