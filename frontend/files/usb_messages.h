#pragma once

#include "frontend/texts.h"
#include "resources/strings/screenshots.h"

// What the tools say when a file cannot be created on a USB drive.
inline std::u16string CannotCreateFileText() {
    return FormatText(u"%s\r\n%s", EngineText(STRING_USB_NTFS_UNSUPPORTED), EngineText(STRING_USB_NOT_WRITABLE_HINT));
}
