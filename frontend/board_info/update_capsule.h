#pragma once

#include "platform/bytes.h"
#include "platform/protocols/flash.h"

inline constexpr EFI_GUID DEFAULT_UPDATE_CAPSULE_GUID = "DC3C73C0-91DB-5B7B-90EB-FDF381F5F95D"_guid;

// The vendor of "FwUpdCapGuid", which holds the GUID of the outer capsule where that is not the default one.
inline constexpr EFI_GUID FW_UPDATE_CAPSULE_VARIABLE_GUID = "8E99C26B-2C18-44CE-9F89-1D934857CEA2"_guid;

// The firmware image that was handed over in a capsule across the last reset; empty when there is none.
ByteSpan FindUpdateCapsule();
