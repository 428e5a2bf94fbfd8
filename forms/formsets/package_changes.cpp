#include "forms/formsets/package_changes.h"

#include "core/strings/hii_strings.h"
#include "forms/browser/driver_call.h"
#include "forms/formsets/dynamic_formsets.h"

PoolArray<PACKAGE_CHANGE_NODE> gPackageChangeQueue;
bool gPackageChangePending;

namespace {

constexpr std::array<size_t, 3> NOTIFY_TYPES = {EFI_HII_DATABASE_NOTIFY_NEW_PACK, EFI_HII_DATABASE_NOTIFY_REMOVE_PACK,
                                                EFI_HII_DATABASE_NOTIFY_ADD_PACK};

std::array<EFI_HANDLE, NOTIFY_TYPES.size()> gNotifyHandles;
bool gPackageQueueBusy;

EFI_STATUS EFIAPI PackageListNotify(uint8_t, const EFI_GUID*, const EFI_HII_PACKAGE_HEADER*, EFI_HII_HANDLE handle,
                                    size_t notifyType) {
    PACKAGE_CHANGE_NODE node{handle, notifyType, notifyType == EFI_HII_DATABASE_NOTIFY_NEW_PACK, std::nullopt};
    if (notifyType != EFI_HII_DATABASE_NOTIFY_REMOVE_PACK) {
        node.Package = ExportFormsPackage(handle);
    }
    if (!gPackageChangeQueue.Append(std::move(node))) {
        return EFI_OUT_OF_RESOURCES;
    }
    gPackageChangePending = true;
    return EFI_SUCCESS;
}

// Only a new package list brings in a formset that setup has not seen.
bool IsWorthApplying(const PACKAGE_CHANGE_NODE& node) {
    if (node.NotifyType == EFI_HII_DATABASE_NOTIFY_REMOVE_PACK) {
        return FindFormsetByHandle(node.HiiHandle) != nullptr;
    }
    return node.IsNewList || FindEntryOfHandle(node.HiiHandle) != nullptr;
}

} // namespace

EFI_STATUS RegisterPackageNotifications() {
    EFI_STATUS status = LocateHiiProtocols();
    for (size_t i = 0; i < NOTIFY_TYPES.size() && !EFI_ERROR(status); ++i) {
        status = gHiiDatabase->RegisterPackageNotify(gHiiDatabase, EFI_HII_PACKAGE_FORMS, nullptr, PackageListNotify,
                                                     NOTIFY_TYPES[i], &gNotifyHandles[i]);
    }
    return status;
}

void UnregisterPackageNotifications() {
    for (EFI_HANDLE& handle : gNotifyHandles) {
        if (handle != nullptr) {
            gHiiDatabase->UnregisterPackageNotify(gHiiDatabase, std::exchange(handle, nullptr));
        }
    }
}

// Adding a formset replaces the one with its handle, so the newest node of a handle says all there is to do.
void CompactPackageChangeQueue() {
    for (size_t i = 0; i < gPackageChangeQueue.size();) {
        const PACKAGE_CHANGE_NODE& node = gPackageChangeQueue[i];
        const auto newer = std::find_if(gPackageChangeQueue.begin() + i + 1, gPackageChangeQueue.end(),
                                        [&](const auto& other) { return other.HiiHandle == node.HiiHandle; });
        if (newer == gPackageChangeQueue.end()) {
            ++i;
            continue;
        }
        newer->IsNewList = newer->IsNewList || node.IsNewList;
        gPackageChangeQueue.RemoveAt(i);
    }
    gPackageChangeQueue.RemoveIf([](const PACKAGE_CHANGE_NODE& node) { return !IsWorthApplying(node); });
}

bool ApplyPackageChanges() {
    if (!gPackageChangePending || gInHiiCall || gPackageQueueBusy) {
        return false;
    }
    const ScopedFlag busy(gPackageQueueBusy);
    CompactPackageChangeQueue();
    // Drivers are called on the way and may queue further changes, which wait for the next turn.
    PoolArray<PACKAGE_CHANGE_NODE> changes = std::move(gPackageChangeQueue);
    gPackageChangePending = false;
    for (PACKAGE_CHANGE_NODE& change : changes) {
        if (change.NotifyType == EFI_HII_DATABASE_NOTIFY_REMOVE_PACK) {
            RemoveDynamicFormset(change.HiiHandle);
        } else {
            AddDynamicFormset(change.HiiHandle, std::move(change.Package));
        }
    }
    CompleteFormsetChanges();
    return !changes.empty();
}

void DropPackageChanges() {
    gPackageChangeQueue.Reset();
    gPackageChangePending = false;
}
