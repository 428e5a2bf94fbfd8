#pragma once

#include "platform/uefi/types.h"

#include <cstddef>

enum HDD_SECURITY_STATUS : uint16_t {
    HDD_SECURITY_SUPPORTED = 0x01,
    HDD_SECURITY_ENABLED = 0x02,
    HDD_SECURITY_LOCKED = 0x04,
    HDD_SECURITY_FROZEN = 0x08,
    HDD_SECURITY_ATTEMPTS_USED_UP = 0x10,
};

enum HDD_PASSWORD_STATUS : uint32_t {
    HDD_MASTER_PASSWORD_INSTALLED = 1U << 16,
    HDD_USER_PASSWORD_INSTALLED = 1U << 17,
};

enum HDD_PASSWORD_KIND : uint16_t {
    HDD_PASSWORD_USER = 0,
    HDD_PASSWORD_MASTER = 1,
};

enum HDD_SECURITY_MODE : uint32_t {
    HDD_SECURITY_MODE_CHANNEL = 1, // Disk Info on the drive's handle tells its channel
    HDD_SECURITY_MODE_MODEL = 2,   // the model alone names the drive
};

inline constexpr size_t HDD_PASSWORD_LENGTH = 32;
inline constexpr size_t HDD_MODEL_LENGTH = 40;

// Upper-case ASCII, zero-filled.
struct HDD_PASSWORD {
    uint8_t Bytes[HDD_PASSWORD_LENGTH + 1];
};

struct HDD_SECURITY_PROTOCOL;

// The engine's record of one drive. The drive-security driver is told where the list is.
struct DRIVE_SECURITY_ENTRY {
    HDD_SECURITY_PROTOCOL* Security;
    EFI_HII_HANDLE Strings;
    EFI_STRING_ID ModelId;
    EFI_STRING_ID DisplayNameId;
    bool Locked;
    bool UnlockedWithMaster;
    bool Prompted;
    HDD_PASSWORD UnlockPassword; // the drive asks for it again when its password is disabled
    EFI_HANDLE Handle;
};
static_assert(sizeof(DRIVE_SECURITY_ENTRY) == 64);

// One instance for each drive that has the ATA security feature.
struct HDD_SECURITY_PROTOCOL {
    static constexpr EFI_GUID GUID = "F4F63529-281E-4040-A313-C1D6766384BE"_guid;

    EFI_STATUS(EFIAPI* GetSecurityStatus)(HDD_SECURITY_PROTOCOL* self, uint16_t* status);
    EFI_STATUS(EFIAPI* SetPassword)
    (HDD_SECURITY_PROTOCOL* self, HDD_PASSWORD_KIND kind, const HDD_PASSWORD* password, uint16_t revision);
    EFI_STATUS(EFIAPI* Unlock)(HDD_SECURITY_PROTOCOL* self, HDD_PASSWORD_KIND kind, const HDD_PASSWORD* password);
    EFI_STATUS(EFIAPI* DisablePassword)
    (HDD_SECURITY_PROTOCOL* self, HDD_PASSWORD_KIND kind, const HDD_PASSWORD* password);
    EFI_STATUS(EFIAPI* Freeze)(HDD_SECURITY_PROTOCOL* self);
    void* Reserved;
    EFI_STATUS(EFIAPI* GetPasswordStatus)(HDD_SECURITY_PROTOCOL* self, uint32_t* status);
    HDD_SECURITY_MODE Mode;
    char16_t Model[HDD_MODEL_LENGTH]; // padded with blanks
    // Filled in by the engine.
    uint16_t* DriveCount;
    DRIVE_SECURITY_ENTRY** DriveList;
};

// Null protocols: the driver marks a controller as ready, the engine marks it as served and then announces the end.
inline constexpr EFI_GUID DRIVE_SECURITY_READY_GUID = "AD77AE29-4C20-4FDD-8504-8176619B676A"_guid;
inline constexpr EFI_GUID DRIVE_SECURITY_SERVED_GUID = "1FD29BE6-70D0-42A4-A6E7-E5D10E6AC376"_guid;
inline constexpr EFI_GUID DRIVE_SECURITY_DONE_GUID = "6DE538E4-E391-4881-806C-C8F966FBEE35"_guid;

inline constexpr char16_t DRIVE_SECURITY_VARIABLE_NAME[] = u"IDESecDev";
inline constexpr EFI_GUID DRIVE_SECURITY_VARIABLE_GUID = "3DD0DE67-02D7-4129-914A-9F377CC34B0D"_guid;

// The state of the drive that the setup page shows, each flag a word that is 0 or 1.
struct DRIVE_SECURITY_RECORD {
    uint16_t DriveCount;
    uint16_t Supported;
    uint16_t Enabled;
    uint16_t Locked;
    uint16_t Frozen;
    uint16_t UserPasswordInstalled;
    uint16_t MasterPasswordInstalled;
    uint16_t ShowMasterPassword;
    char16_t UserPassword[HDD_PASSWORD_LENGTH];
    char16_t MasterPassword[HDD_PASSWORD_LENGTH];
};
static_assert(sizeof(DRIVE_SECURITY_RECORD) == 144 && offsetof(DRIVE_SECURITY_RECORD, UserPassword) == 16);
