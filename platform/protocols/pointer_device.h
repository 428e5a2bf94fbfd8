#pragma once

#include "platform/uefi/types.h"

#include <cstddef>

// What `GetButtonState` reports: one button or wheel step at a time.
enum PointerStateCode : uint32_t {
    POINTER_CODE_NONE = 0,
    POINTER_CODE_RIGHT = 1,
    POINTER_CODE_MIDDLE = 4,
    POINTER_CODE_LEFT = 6,
    POINTER_CODE_WHEEL_UP = 7,
    POINTER_CODE_WHEEL_DOWN = 10,
};

// The values that setup passes to `SetScreenMode` and `SetCursorMode`.
inline constexpr uint32_t POINTER_SCREEN_MODE_GRAPHICS = 3;
inline constexpr uint32_t POINTER_CURSOR_MODE_HIDDEN = 0;
inline constexpr uint32_t POINTER_CURSOR_MODE_CALLER_DRAWN = 2;

// The platform's pointer, in screen pixels. Callers may go through a copy of this table, so no member may derive its
// state from `self`.
struct POINTER_DEVICE_PROTOCOL {
    static constexpr EFI_GUID GUID = "C7A7030C-C3D8-45EE-BED9-5D9E76762953"_guid;

    // Ends reporting until the next `Refresh`.
    EFI_STATUS(EFIAPI* Stop)(POINTER_DEVICE_PROTOCOL* self);
    // Moves on to the next report; position and state code stand still between two calls.
    EFI_STATUS(EFIAPI* Refresh)(POINTER_DEVICE_PROTOCOL* self);
    EFI_STATUS(EFIAPI* SetRange)
    (POINTER_DEVICE_PROTOCOL* self, uint32_t left, uint32_t top, uint32_t right, uint32_t bottom);
    EFI_STATUS(EFIAPI* ShowCursor)(POINTER_DEVICE_PROTOCOL* self);
    EFI_STATUS(EFIAPI* HideCursor)(POINTER_DEVICE_PROTOCOL* self);
    void* Reserved6;
    EFI_STATUS(EFIAPI* GetPosition)(POINTER_DEVICE_PROTOCOL* self, int32_t* x, int32_t* y, int32_t* z);
    void* Reserved8;
    EFI_STATUS(EFIAPI* SetScreenMode)(POINTER_DEVICE_PROTOCOL* self, uint32_t mode);
    // Gives a `PointerStateCode`.
    EFI_STATUS(EFIAPI* GetButtonState)(POINTER_DEVICE_PROTOCOL* self, uint32_t* code);
    void* Reserved11[6];
    EFI_STATUS(EFIAPI* SetCursorMode)(POINTER_DEVICE_PROTOCOL* self, uint32_t mode);
    void* Reserved18[2];
    // True while the user is working the pointer.
    BOOLEAN(EFIAPI* IsBusy)(POINTER_DEVICE_PROTOCOL* self);
    // Housekeeping, once per turn of the main loop. The argument is the caller's own.
    EFI_STATUS(EFIAPI* Service)(void* caller);
};

static_assert(offsetof(POINTER_DEVICE_PROTOCOL, GetPosition) == 48);
static_assert(offsetof(POINTER_DEVICE_PROTOCOL, GetButtonState) == 72);
static_assert(offsetof(POINTER_DEVICE_PROTOCOL, SetCursorMode) == 128);
static_assert(offsetof(POINTER_DEVICE_PROTOCOL, Service) == 160);
