// The drives that have the ATA security feature, with the names under which the user knows them.
#pragma once

#include <optional>
#include <span>

#include "platform/protocols/hdd_security.h"

// A plain pointer and count, because the drive-security driver is handed their addresses.
extern DRIVE_SECURITY_ENTRY* gSecurityDriveList;
extern uint16_t gSecurityDriveCount;

inline std::span<DRIVE_SECURITY_ENTRY> SecurityDrives() {
    return {gSecurityDriveList, gSecurityDriveCount};
}

// Brings the list up to date and returns the count. A known drive keeps its entry; an unreadable one gets none.
uint16_t EnumerateSecurityDrives();

// Null for an index beyond the last drive.
DRIVE_SECURITY_ENTRY* GetSecurityDriveEntry(uint16_t index);

// HDD_SECURITY_STATUS bits; nothing when the drive does not answer.
std::optional<uint16_t> ReadSecurityStatus(HDD_SECURITY_PROTOCOL& security);
