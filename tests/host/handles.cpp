// The handle database.

#include <list>
#include <map>

#include "platform/device_paths.h"
#include "tests/host/firmware.h"
#include "tests/host/internal.h"

namespace host {
namespace {

// One protocol on one handle. Handles have no record of their own: they are just the values found
// in these entries.
struct Interface {
    EFI_HANDLE handle;
    EFI_GUID guid;
    void* pointer;
    // Taken from gLastSerial at install and again at reinstall, so a larger number means a later
    // event. Registrations compare it with the last one they returned.
    uint64_t serial;
    std::vector<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> openers;
};

// One protocol notification. The address of this record is the registration key that callers hold.
struct Registration {
    EFI_GUID guid;
    EFI_EVENT event;
    // Starts at 0, below the first serial of 1, so a new registration also finds interfaces that
    // were installed before it.
    uint64_t lastSeenSerial;
};

// In the order of installation. A handle exists as long as it has an interface.
std::list<Interface> gInterfaces;
// A list, so that the keys handed out stay valid when more registrations are added.
std::list<Registration> gRegistrations;
std::vector<std::pair<EFI_GUID, std::function<void()>>> gInstallObservers;
std::function<void(EFI_HANDLE)> gConnectObserver;
// Handles are plain numbers, never addresses to read from. The first is 0x10010, each new one is
// 16 higher, and none is used twice.
uintptr_t gLastHandle = 0x10000;
uint64_t gLastSerial;

// Returns the earliest entry in the list that matches, or null. The pointer stays valid until that
// entry is removed, whatever else is installed.
template <typename Predicate>
Interface* FindInterface(Predicate matches) {
    const auto found = std::find_if(gInterfaces.begin(), gInterfaces.end(), matches);
    return found != gInterfaces.end() ? &*found : nullptr;
}

// There is at most one such entry, since Install refuses a protocol that the handle already has.
Interface* Find(EFI_HANDLE handle, const EFI_GUID& guid) {
    return FindInterface([&](const Interface& each) { return each.handle == handle && each.guid == guid; });
}

bool Exists(EFI_HANDLE handle) {
    return FindInterface([&](const Interface& each) { return each.handle == handle; }) != nullptr;
}

// Asking uses up the answer: the registration moves on to the serial it returns, so the same
// installation never comes back twice. Null means nothing newer is there.
Interface* NextForRegistration(void* key) {
    auto& registration = *static_cast<Registration*>(key);
    Interface* next = FindInterface([&](const Interface& each) {
        return each.guid == registration.guid && each.serial > registration.lastSeenSerial;
    });
    if (next != nullptr)
        registration.lastSeenSerial = next->serial;
    return next;
}

// `guid` is a copy, so it stays valid even if an observer removes the entry that the caller's GUID
// was in. Observers run first and at once; events are then signalled and follow the rules of task
// priority.
void Announce(const EFI_GUID guid) {
    for (const auto& [observed, observer] : gInstallObservers) {
        if (observed == guid)
            observer();
    }
    for (const Registration& registration : gRegistrations) {
        if (registration.guid == guid)
            gBS->SignalEvent(registration.event);
    }
}

EFI_STATUS EFIAPI Install(EFI_HANDLE* handle, const EFI_GUID* guid, EFI_INTERFACE_TYPE, void* pointer) {
    // A null handle asks for a new one. Any other must exist and must not have the protocol yet.
    if (*handle == nullptr)
        *handle = reinterpret_cast<EFI_HANDLE>(gLastHandle += 16);
    else if (!Exists(*handle) || Find(*handle, *guid) != nullptr)
        return EFI_INVALID_PARAMETER;
    // The entry is in the list before it is announced, so observers and notified code can already
    // locate it.
    gInterfaces.push_back({*handle, *guid, pointer, ++gLastSerial});
    Announce(*guid);
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Uninstall(EFI_HANDLE handle, const EFI_GUID* guid, void* pointer) {
    // The GUID is copied into the lambda because ListProtocols gives out pointers into these
    // entries: `guid` may belong to the very one being removed. The pointer must match too, or
    // nothing is removed.
    const size_t removed = gInterfaces.remove_if([handle, pointer, wanted = *guid](const Interface& each) {
        return each.handle == handle && each.guid == wanted && each.pointer == pointer;
    });
    return removed != 0 ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_STATUS EFIAPI Reinstall(EFI_HANDLE handle, const EFI_GUID* guid, void* oldPointer, void* newPointer) {
    Interface* interface = Find(handle, *guid);
    if (interface == nullptr || interface->pointer != oldPointer)
        return EFI_NOT_FOUND;
    // The entry keeps its place and its openers. The new serial makes it count as new for
    // registrations that have already seen it.
    interface->pointer = newPointer;
    interface->serial = ++gLastSerial;
    Announce(*guid);
    return EFI_SUCCESS;
}

using Pairs = std::vector<std::pair<const EFI_GUID*, void*>>;

// Reads GUID and pointer in turn up to the null GUID that ends the list. The Microsoft form of
// va_list is needed because EFIAPI functions use that calling convention, unlike ordinary Linux
// ones.
Pairs ReadPairs(__builtin_ms_va_list arguments) {
    Pairs pairs;
    while (const auto* guid = __builtin_va_arg(arguments, const EFI_GUID*))
        pairs.emplace_back(guid, __builtin_va_arg(arguments, void*));
    return pairs;
}

EFI_STATUS EFIAPI InstallMultiple(EFI_HANDLE* handle, ...) {
    __builtin_ms_va_list arguments;
    __builtin_ms_va_start(arguments, handle);
    const Pairs pairs = ReadPairs(arguments);
    __builtin_ms_va_end(arguments);

    // All pairs are checked against the handle before the first is installed, so a refused call
    // leaves the database as it was.
    for (const auto& [guid, pointer] : pairs) {
        if (*handle != nullptr && (!Exists(*handle) || Find(*handle, *guid) != nullptr))
            return EFI_INVALID_PARAMETER;
    }
    // Notifications at TPL_NOTIFY or below wait until the level is restored, so they find the
    // handle with all its new protocols. Install observers are plain calls and do not wait.
    const EFI_TPL tpl = gBS->RaiseTPL(TPL_NOTIFY);
    // If `*handle` is null, the first pass creates the handle and the others add to it.
    for (const auto& [guid, pointer] : pairs)
        Install(handle, guid, EFI_NATIVE_INTERFACE, pointer);
    gBS->RestoreTPL(tpl);
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI UninstallMultiple(EFI_HANDLE handle, ...) {
    __builtin_ms_va_list arguments;
    __builtin_ms_va_start(arguments, handle);
    const Pairs pairs = ReadPairs(arguments);
    __builtin_ms_va_end(arguments);

    // Every pair must be present with its pointer before any is removed, so a mismatch takes
    // nothing away.
    for (const auto& [guid, pointer] : pairs) {
        const Interface* interface = Find(handle, *guid);
        if (interface == nullptr || interface->pointer != pointer)
            return EFI_INVALID_PARAMETER;
    }
    for (const auto& [guid, pointer] : pairs)
        Uninstall(handle, guid, pointer);
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Open(EFI_HANDLE handle, const EFI_GUID* guid, void** pointer, EFI_HANDLE agent, EFI_HANDLE controller,
                       uint32_t attributes) {
    Interface* interface = Find(handle, *guid);
    // Tells a handle that lacks the protocol from a handle that does not exist.
    if (interface == nullptr)
        return Exists(handle) ? EFI_UNSUPPORTED : EFI_INVALID_PARAMETER;
    // The attributes are bits. By-handle 1, get 2 and test 4 lie below by-child 8, so such lookups
    // leave no opener behind, while child, driver and exclusive opens are listed.
    if (attributes >= EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER)
        interface->openers.push_back({agent, controller, attributes, 1});
    // A test asks only whether the protocol is there, so `pointer` may be null and is not touched.
    if (attributes != EFI_OPEN_PROTOCOL_TEST_PROTOCOL)
        *pointer = interface->pointer;
    return EFI_SUCCESS;
}

// Opens with the by-handle attribute, so no opener is recorded and no close is needed.
EFI_STATUS EFIAPI OpenByHandle(EFI_HANDLE handle, const EFI_GUID* guid, void** pointer) {
    return Open(handle, guid, pointer, nullptr, nullptr, EFI_OPEN_PROTOCOL_BY_HANDLE_PROTOCOL);
}

EFI_STATUS EFIAPI Close(EFI_HANDLE handle, const EFI_GUID* guid, EFI_HANDLE agent, EFI_HANDLE controller) {
    Interface* interface = Find(handle, *guid);
    if (interface == nullptr)
        return EFI_NOT_FOUND;
    // Removes every open by this agent and controller together. Finding none is still a success,
    // since lookups are not recorded.
    std::erase_if(interface->openers, [&](const auto& opener) {
        return opener.AgentHandle == agent && opener.ControllerHandle == controller;
    });
    return EFI_SUCCESS;
}

// Copies the elements into a pool buffer that the caller frees. If the allocation fails, the count
// is 0, so it never promises elements behind a null buffer.
template <typename T>
EFI_STATUS ReturnInPool(const std::vector<T>& elements, T** buffer, size_t* count) {
    *buffer = static_cast<T*>(CopyToPool(BytesOfElements(elements)));
    *count = *buffer != nullptr ? elements.size() : 0;
    return *buffer != nullptr ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS EFIAPI ListOpeners(EFI_HANDLE handle, const EFI_GUID* guid, EFI_OPEN_PROTOCOL_INFORMATION_ENTRY** entries,
                              size_t* count) {
    const Interface* interface = Find(handle, *guid);
    return interface != nullptr ? ReturnInPool(interface->openers, entries, count) : EFI_NOT_FOUND;
}

EFI_STATUS EFIAPI ListProtocols(EFI_HANDLE handle, EFI_GUID*** guids, size_t* count) {
    // Only the array of pointers is a copy. The GUIDs stay in the database, so each pointer holds
    // just while its interface is installed.
    std::vector<EFI_GUID*> found;
    for (Interface& interface : gInterfaces) {
        if (interface.handle == handle)
            found.push_back(&interface.guid);
    }
    return found.empty() ? EFI_INVALID_PARAMETER : ReturnInPool(found, guids, count);
}

// Registration searches return one handle at most and advance the key. The others list handles in
// the order of their first matching interface; AllHandles does not look at `guid`.
std::vector<EFI_HANDLE> Search(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* guid, void* key) {
    std::vector<EFI_HANDLE> handles;
    if (type == ByRegisterNotify) {
        if (const Interface* next = NextForRegistration(key))
            handles.push_back(next->handle);
        return handles;
    }
    for (const Interface& interface : gInterfaces) {
        // A handle has one entry per protocol, so without this check AllHandles would list it once
        // for each.
        const bool isNew = std::find(handles.begin(), handles.end(), interface.handle) == handles.end();
        if (isNew && (type == AllHandles || interface.guid == *guid))
            handles.push_back(interface.handle);
    }
    return handles;
}

// `size` counts bytes here, whereas LocateHandleBuffer below counts handles.
EFI_STATUS EFIAPI LocateHandle(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* guid, void* key, size_t* size,
                               EFI_HANDLE* buffer) {
    const std::vector handles = Search(type, guid, key);
    return handles.empty() ? EFI_NOT_FOUND : CopyOut(BytesOfElements(handles), buffer, size);
}

EFI_STATUS EFIAPI LocateHandleBuffer(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* guid, void* key, size_t* count,
                                     EFI_HANDLE** buffer) {
    const std::vector handles = Search(type, guid, key);
    *count = 0;
    *buffer = nullptr;
    return handles.empty() ? EFI_NOT_FOUND : ReturnInPool(handles, buffer, count);
}

// With a registration the next new interface is returned and `guid` is not used. Without one it is
// the first installed interface of that protocol. `*pointer` becomes null when there is none.
EFI_STATUS EFIAPI Locate(const EFI_GUID* guid, void* registration, void** pointer) {
    const Interface* interface = registration != nullptr
                                     ? NextForRegistration(registration)
                                     : FindInterface([&](const Interface& each) { return each.guid == *guid; });
    *pointer = interface != nullptr ? interface->pointer : nullptr;
    return interface != nullptr ? EFI_SUCCESS : EFI_NOT_FOUND;
}

// Finds the device with the longest path that `*path` begins with, and moves `*path` on to the
// nodes that remain. When nothing fits, `*path` and `*device` stay as they were.
EFI_STATUS EFIAPI LocateDevicePath(const EFI_GUID* guid, const EFI_DEVICE_PATH_PROTOCOL** path, EFI_HANDLE* device) {
    size_t bestSize = 0;
    for (EFI_HANDLE handle : Search(ByProtocol, guid, nullptr)) {
        const EFI_DEVICE_PATH_PROTOCOL* own = DevicePathFromHandle(handle);
        if (DevicePathSize(own) > bestSize && DevicePathStartsWith(*path, own)) {
            bestSize = DevicePathSize(own);
            *device = handle;
        }
    }
    if (bestSize == 0)
        return EFI_NOT_FOUND;
    // The size includes the end node, which the longer path does not have at that point. A root
    // node of 12 bytes, a PCI node of 6 and an end node of 4 make 22, so the rest starts at 18.
    // After an exact match the rest is just the end node.
    const uint8_t* rest = reinterpret_cast<const uint8_t*>(*path) + bestSize - sizeof(END_DEVICE_PATH_NODE);
    *path = reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(rest);
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI RegisterNotify(const EFI_GUID* guid, EFI_EVENT event, void** registration) {
    *registration = &gRegistrations.emplace_back(Registration{*guid, event, 0});
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Connect(EFI_HANDLE controller, EFI_HANDLE*, const EFI_DEVICE_PATH_PROTOCOL*, BOOLEAN) {
    // The observer is told even about a handle that does not exist. No driver is started here: the
    // status says only whether the handle is known.
    if (gConnectObserver)
        gConnectObserver(controller);
    return Exists(controller) ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
}

EFI_STATUS EFIAPI Disconnect(EFI_HANDLE controller, EFI_HANDLE, EFI_HANDLE) {
    return Exists(controller) ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
}

} // namespace

void AddHandleServices(EFI_BOOT_SERVICES& services) {
    services.InstallProtocolInterface = Install;
    services.UninstallProtocolInterface = Uninstall;
    services.ReinstallProtocolInterface = Reinstall;
    services.InstallMultipleProtocolInterfaces = InstallMultiple;
    services.UninstallMultipleProtocolInterfaces = UninstallMultiple;
    services.HandleProtocol = OpenByHandle;
    services.OpenProtocol = Open;
    services.CloseProtocol = Close;
    services.OpenProtocolInformation = ListOpeners;
    services.ProtocolsPerHandle = ListProtocols;
    services.LocateHandle = LocateHandle;
    services.LocateHandleBuffer = LocateHandleBuffer;
    services.LocateProtocol = Locate;
    services.LocateDevicePath = LocateDevicePath;
    services.RegisterProtocolNotify = RegisterNotify;
    services.ConnectController = Connect;
    services.DisconnectController = Disconnect;
}

// Counts interfaces, not handles: a handle with three protocols adds three.
size_t InstalledProtocolCount() {
    return gInterfaces.size();
}

// Observers add up: several may watch one protocol, and they are called in the order in which they
// were added.
void OnProtocolInstall(const EFI_GUID& guid, std::function<void()> observer) {
    gInstallObservers.emplace_back(guid, std::move(observer));
}

// There is room for one observer. A new one replaces the last, and an empty function turns it off.
void OnConnectController(std::function<void(EFI_HANDLE)> observer) {
    gConnectObserver = std::move(observer);
}

} // namespace host
