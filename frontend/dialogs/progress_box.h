#pragma once

#include "platform/protocols/post_boxes.h"

// Stands in for ShowPostProgressBox while the front end runs. Each call paints the box and returns. It shows no
// footer, writes no handle and reports no key.
EFI_STATUS EFIAPI ShowGuiProgressBox(uint8_t command, const char16_t* title, const char16_t* text,
                                     const char16_t* footer, size_t percent, void** box, POST_KEY_ENTRY* key);
