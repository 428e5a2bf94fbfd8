#pragma once

#include "platform/protocols/post_screen_override.h"

// The installed instances. The front end replaces some members while it runs.
extern POST_SCREEN_SERVICES_PROTOCOL gPostScreenServices;
extern BGRT_INVALIDATE_PROTOCOL gBgrtInvalidate;

// Null until LocatePostScreenOverride has found one.
extern POST_SCREEN_OVERRIDE_PROTOCOL* gPostScreenOverride;

// Looks for the override and, when there is one, hands it the addresses of the engine's state.
EFI_STATUS LocatePostScreenOverride();
// The same, giving the override or null.
const POST_SCREEN_OVERRIDE_PROTOCOL* FindPostScreenOverride();

// The members that the engine calls itself.
EFI_STATUS EFIAPI PrintPostLine(const char16_t* text);
EFI_STATUS EFIAPI DrawStringImage(const char16_t* text, int64_t x, int64_t y, uint32_t alignment,
                                  EFI_GRAPHICS_OUTPUT_BLT_PIXEL foreground, EFI_GRAPHICS_OUTPUT_BLT_PIXEL background);
EFI_STATUS EFIAPI StepPostProgressBar();
EFI_STATUS EFIAPI ShowPostMessageBoxEx(const char16_t* title, const char16_t* text, const char16_t* footer,
                                       uint32_t category, uint8_t type, const EFI_STRING_ID* buttonIds,
                                       uint16_t buttonCount, const POST_KEY_ENTRY* keys, uint16_t keyCount,
                                       uint8_t* result, POST_KEY_ENTRY* key);
