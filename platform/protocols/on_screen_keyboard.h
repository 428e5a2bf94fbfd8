#pragma once

#include "platform/uefi/graphics.h"
#include "platform/uefi/types.h"

#include <cstddef>

struct POINTER_DEVICE_PROTOCOL;

enum SOFT_KEYBOARD_LAYOUT : uint32_t {
    SOFT_KEYBOARD_LAYOUT_NONE = 0, // no field is being edited
    SOFT_KEYBOARD_LAYOUT_NUMERIC = 1,
    SOFT_KEYBOARD_LAYOUT_FULL = 3,
};

// The only coordinate system of SetPosition and GetPosition.
inline constexpr uint32_t SOFT_KEYBOARD_SCREEN_PIXELS = 0;

// The board's on-screen keyboard. It draws through the graphics output and reads the pointer through the interface that
// its user hands it, and puts the keys that are clicked into console input. Its pixels are opaque, in packed rows.
struct ON_SCREEN_KEYBOARD_PROTOCOL {
    static constexpr EFI_GUID GUID = "96FD60F3-0BC8-4A11-84F1-2EB1CB5BA5A3"_guid;
    using Self = ON_SCREEN_KEYBOARD_PROTOCOL;

    EFI_STATUS(EFIAPI* Start)(Self* self);
    void* Reserved1[2];
    EFI_STATUS(EFIAPI* Show)(Self* self);
    EFI_STATUS(EFIAPI* Hide)(Self* self);
    void* Reserved2[2];
    EFI_STATUS(EFIAPI* SetLayout)(Self* self, uint32_t layout);
    EFI_STATUS(EFIAPI* GetSize)(Self* self, uint32_t* width, uint32_t* height);
    EFI_STATUS(EFIAPI* SetPosition)(Self* self, uint32_t coordinates, uint32_t top, uint32_t left);
    EFI_STATUS(EFIAPI* GetPosition)(Self* self, uint32_t coordinates, uint32_t* top, uint32_t* left);
    // Null takes the pointer away from the keyboard.
    EFI_STATUS(EFIAPI* SetPointer)(Self* self, POINTER_DEVICE_PROTOCOL* pointer);
    BOOLEAN Shown;
    EFI_STATUS(EFIAPI* Stop)(Self* self);
    // Null and 0 withdraw the graphics outputs.
    EFI_STATUS(EFIAPI* SetGraphicsOutputs)(Self* self, EFI_GRAPHICS_OUTPUT_PROTOCOL** outputs, size_t count);
    void* Reserved3;
    // Fills the caller's buffer of width x height pixels, or points *pixels at a picture that the keyboard keeps.
    EFI_STATUS(EFIAPI* Render)(Self* self, EFI_GRAPHICS_OUTPUT_BLT_PIXEL** pixels);
};

static_assert(offsetof(ON_SCREEN_KEYBOARD_PROTOCOL, Show) == 24);
static_assert(offsetof(ON_SCREEN_KEYBOARD_PROTOCOL, SetLayout) == 56);
static_assert(offsetof(ON_SCREEN_KEYBOARD_PROTOCOL, Shown) == 96);
static_assert(offsetof(ON_SCREEN_KEYBOARD_PROTOCOL, Stop) == 104);
static_assert(offsetof(ON_SCREEN_KEYBOARD_PROTOCOL, Render) == 128);
