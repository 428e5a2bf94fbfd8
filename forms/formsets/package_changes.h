#pragma once

// The HII database reports changes from inside other drivers' calls, where the tables must not change. So they are
// queued here and applied between two turns of the user-interface loop.

#include "forms/formsets/formsets.h"

struct PACKAGE_CHANGE_NODE {
    EFI_HII_HANDLE HiiHandle = nullptr;
    size_t NotifyType = 0;
    bool IsNewList = false;              // this node, or an older one that it replaced, announced a new package list
    std::optional<FormsPackage> Package; // as it was when the change was reported
};

// Oldest first.
extern PoolArray<PACKAGE_CHANGE_NODE> gPackageChangeQueue;
extern bool gPackageChangePending;

EFI_STATUS RegisterPackageNotifications();
void UnregisterPackageNotifications();

// Reduces the queue to what is still to be done for each package list.
void CompactPackageChangeQueue();

// Compacts the queue, folds each change into the tables and clears gPackageChangePending. Does nothing while the
// engine is inside another driver or is applying the queue already. True when a change was applied.
bool ApplyPackageChanges();

void DropPackageChanges();
