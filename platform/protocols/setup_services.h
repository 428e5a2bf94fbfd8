// The door through which board code reaches the working values and the dialogs of a running setup.
#pragma once

#include "platform/uefi/types.h"

// Signalled once the protocol is installed, and again at every later start of setup.
inline constexpr EFI_GUID SETUP_SERVICES_READY_GUID = "56A12F31-1AE8-47E8-AB28-4AAF6BDAA834"_guid;

// Signalled twice when setup is entered for the first time in a boot: before and after the password check.
inline constexpr EFI_GUID SETUP_ENTER_GUID = "71202EEE-5F53-40D9-AB3D-9E0C26D96657"_guid;

struct MESSAGE_BOX_ENTRY {
    uint16_t Reserved;
    EFI_STRING_ID TitleStringId;
    EFI_HII_HANDLE PackageHandle; // all ones for the setup driver's own package
    EFI_STRING_ID TextStringId;
};
static_assert(sizeof(MESSAGE_BOX_ENTRY) == 24);

struct SETUP_CACHED_VALUE {
    void* Buffer;
    uint64_t Size;
};
static_assert(sizeof(SETUP_CACHED_VALUE) == 16);

struct SETUP_VARIABLE_CACHE {
    // The live working value of each variable of the table.
    const SETUP_CACHED_VALUE* Cache;
    // A count, then for each variable the offset of its 128-byte record from the start of the table.
    const uint32_t* VariableTable;
};

enum PROFILE_SERIALIZER_MODE : size_t {
    PROFILE_SERIALIZER_LOAD = 0, // apply the given bytes
    PROFILE_SERIALIZER_SAVE = 1, // hand out the current settings; the buffer stays the serializer's
};

// Turns the settings into the bytes of a profile file and back.
using PROFILE_SERIALIZER = EFI_STATUS(EFIAPI*)(PROFILE_SERIALIZER_MODE mode, size_t* size, void** buffer);

// What ShowHiiMessageBox returns when no box could be shown.
inline constexpr uint8_t SETUP_MESSAGE_BOX_FAILED = 255;

// Pointers into the working values hold only until setup ends or a formset is added.
struct SETUP_SERVICES_PROTOCOL {
    static constexpr EFI_GUID GUID = "451175CF-377B-4BBC-B0C3-F592C4920871"_guid;

    EFI_STATUS(EFIAPI* GetVariableCache)(SETUP_VARIABLE_CACHE* cache);
    EFI_STATUS(EFIAPI* WriteVariableByIndex)(uint32_t index, const void* buffer, size_t size);
    // The caller frees the result.
    void*(EFIAPI* ReadVariableByIndex)(uint32_t index, size_t* size);
    // Takes a POST_MSGBOX_* type and returns the index of the button pressed.
    uint8_t(EFIAPI* ShowHiiMessageBox)(const MESSAGE_BOX_ENTRY* entry, uint8_t type);
    // Gives the live working value, not a copy.
    EFI_STATUS(EFIAPI* FindCachedVariable)(const char16_t* name, const EFI_GUID* guid, void** buffer, size_t* size);
    // Bit 0 while a text field commits because of the + key, bit 1 for the - key.
    uint64_t(EFIAPI* GetEditCommitFlags)();
    uint64_t(EFIAPI* ReturnZero)();
    // The buffer has room for maxLength characters and a terminator.
    void(EFIAPI* ShowGuiEditBox)(EFI_HII_HANDLE package, EFI_STRING_ID title, EFI_STRING_ID prompt, char16_t* buffer,
                                 size_t maxLength);
    EFI_STATUS(EFIAPI* LaunchProfilePage)(PROFILE_SERIALIZER serializer);
    void(EFIAPI* LoadStandardDefaults)();
};
static_assert(sizeof(SETUP_SERVICES_PROTOCOL) == 10 * sizeof(void*));
