#pragma once

#include "platform/bytes.h"
#include "platform/uefi/types.h"

// The bytes of an engine variable as setup is editing them. Empty when there is no such variable, or no running setup.
MutableByteSpan FindWorkingValue(const char16_t* name, const EFI_GUID& guid);

// The same as a record; null when the value is too short for one.
template <typename Record>
Record* FindWorkingRecord(const char16_t* name = Record::NAME, const EFI_GUID& guid = Record::GUID) {
    static_assert(alignof(Record) == 1);
    const MutableByteSpan bytes = FindWorkingValue(name, guid);
    return bytes.size() >= sizeof(Record) ? reinterpret_cast<Record*>(bytes.data()) : nullptr;
}
