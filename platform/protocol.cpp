#include "platform/protocol.h"

#include "platform/bytes.h"

namespace {

// Runs a firmware call that returns a new pool array and its count, and takes the array over.
template <typename T, typename Call>
PoolArray<T> AdoptResult(Call call) {
    T* elements = nullptr;
    size_t count = 0;
    return EFI_ERROR(call(&elements, &count)) ? PoolArray<T>() : PoolArray<T>::Adopt(elements, count);
}

PoolArray<EFI_HANDLE> SearchHandles(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* guid) {
    return AdoptResult<EFI_HANDLE>([&](EFI_HANDLE** handles, size_t* count) {
        return gBS->LocateHandleBuffer(type, guid, nullptr, count, handles);
    });
}

void EFIAPI IgnoreEvent(EFI_EVENT, void*) {}

} // namespace

bool IsProtocolInstalled(const EFI_GUID& guid) {
    void* interface = nullptr;
    return !EFI_ERROR(gBS->LocateProtocol(&guid, nullptr, &interface));
}

bool HandleHasProtocol(EFI_HANDLE handle, const EFI_GUID& guid) {
    void* interface = nullptr;
    return !EFI_ERROR(gBS->HandleProtocol(handle, &guid, &interface));
}

PoolArray<EFI_HANDLE> LocateHandles(const EFI_GUID& guid) {
    return SearchHandles(ByProtocol, &guid);
}

PoolArray<EFI_HANDLE> LocateAllHandles() {
    return SearchHandles(AllHandles, nullptr);
}

PoolArray<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> GetProtocolOpeners(EFI_HANDLE handle, const EFI_GUID& guid) {
    return AdoptResult<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY>(
        [&](auto** entries, size_t* count) { return gBS->OpenProtocolInformation(handle, &guid, entries, count); });
}

PoolArray<EFI_GUID*> GetProtocolsOnHandle(EFI_HANDLE handle) {
    return AdoptResult<EFI_GUID*>(
        [&](EFI_GUID*** guids, size_t* count) { return gBS->ProtocolsPerHandle(handle, guids, count); });
}

EFI_STATUS NotifyOnProtocolInstall(const EFI_GUID& guid, EFI_EVENT_NOTIFY notify, void* context, EFI_EVENT* event,
                                   void** registration) {
    EFI_STATUS status = gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, notify, context, event);
    if (EFI_ERROR(status))
        return status;
    void* unused = nullptr;
    status = gBS->RegisterProtocolNotify(&guid, *event, registration != nullptr ? registration : &unused);
    if (EFI_ERROR(status))
        gBS->CloseEvent(std::exchange(*event, nullptr));
    return status;
}

EFI_STATUS SignalEventGroup(const EFI_GUID& group) {
    EFI_EVENT event = nullptr;
    EFI_STATUS status = gBS->CreateEventEx(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, IgnoreEvent, nullptr, &group, &event);
    if (EFI_ERROR(status))
        return status;
    status = gBS->SignalEvent(event);
    gBS->CloseEvent(event);
    return status;
}

void* FindConfigurationTable(const EFI_GUID& guid) {
    for (const EFI_CONFIGURATION_TABLE& table : std::span(gST->ConfigurationTable, gST->NumberOfTableEntries)) {
        if (table.VendorGuid == guid)
            return table.VendorTable;
    }
    return nullptr;
}

void UpdateTableCrc(EFI_TABLE_HEADER& table) {
    table.CRC32 = 0;
    table.CRC32 = Crc32({reinterpret_cast<const uint8_t*>(&table), table.HeaderSize});
}

EFI_HANDLE NextNotifiedHandle(void* registration) {
    EFI_HANDLE handle = nullptr;
    size_t size = sizeof(handle);
    return EFI_ERROR(gBS->LocateHandle(ByRegisterNotify, nullptr, registration, &size, &handle)) ? nullptr : handle;
}
