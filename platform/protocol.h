// Typed access to the handle database. A protocol struct names its own GUID; what is not there is null or empty.
#pragma once

#include "platform/pool.h"

template <typename Protocol>
Protocol* LocateProtocol(const EFI_GUID& guid = Protocol::GUID) {
    void* interface = nullptr;
    return EFI_ERROR(gBS->LocateProtocol(&guid, nullptr, &interface)) ? nullptr : static_cast<Protocol*>(interface);
}

template <typename Protocol>
Protocol* HandleProtocol(EFI_HANDLE handle, const EFI_GUID& guid = Protocol::GUID) {
    void* interface = nullptr;
    return EFI_ERROR(gBS->HandleProtocol(handle, &guid, &interface)) ? nullptr : static_cast<Protocol*>(interface);
}

// For protocols that are only marks, whose interface may be null.
bool IsProtocolInstalled(const EFI_GUID& guid);
bool HandleHasProtocol(EFI_HANDLE handle, const EFI_GUID& guid);

PoolArray<EFI_HANDLE> LocateHandles(const EFI_GUID& guid);
PoolArray<EFI_HANDLE> LocateAllHandles();

template <typename Protocol>
PoolArray<EFI_HANDLE> LocateHandles() {
    return LocateHandles(Protocol::GUID);
}

// Installs on `*handle`, or on a new handle when that is null.
template <typename Protocol>
EFI_STATUS InstallProtocol(EFI_HANDLE* handle, Protocol* interface, const EFI_GUID& guid = Protocol::GUID) {
    return gBS->InstallProtocolInterface(handle, &guid, EFI_NATIVE_INTERFACE, interface);
}

// Installs on a new handle that nobody needs to know.
template <typename Protocol>
EFI_STATUS InstallProtocolOnNewHandle(Protocol* interface, const EFI_GUID& guid = Protocol::GUID) {
    EFI_HANDLE handle = nullptr;
    return InstallProtocol(&handle, interface, guid);
}

template <typename Protocol>
EFI_STATUS UninstallProtocol(EFI_HANDLE handle, Protocol* interface, const EFI_GUID& guid = Protocol::GUID) {
    return gBS->UninstallProtocolInterface(handle, &guid, interface);
}

// Who has opened a protocol on `handle`, and for which controller.
PoolArray<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> GetProtocolOpeners(EFI_HANDLE handle, const EFI_GUID& guid);
PoolArray<EFI_GUID*> GetProtocolsOnHandle(EFI_HANDLE handle);

// Creates an event that runs `notify` at callback priority whenever the protocol is installed.
EFI_STATUS NotifyOnProtocolInstall(const EFI_GUID& guid, EFI_EVENT_NOTIFY notify, void* context, EFI_EVENT* event,
                                   void** registration = nullptr);
// The next handle on which the protocol of such a registration was installed, or null.
EFI_HANDLE NextNotifiedHandle(void* registration);

EFI_STATUS SignalEventGroup(const EFI_GUID& group);

// The system table's configuration table of that GUID, or null.
void* FindConfigurationTable(const EFI_GUID& guid);

// Renews the checksum of a firmware table after one of its members was changed.
void UpdateTableCrc(EFI_TABLE_HEADER& table);
