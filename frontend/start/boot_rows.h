// The rows by which the simple mode and the boot-order page show a boot option.
#pragma once

#include "frontend/theme.h"
#include "platform/protocols/legacy_bios.h"

// BBS_FLOPPY, BBS_CDROM or BBS_USB where the option's first node says so; BBS_HARD_DISK for everything else.
BBS_DEVICE_KIND GetBootOptionDeviceType(uint16_t number);

// The keys that a list gives to its rows, by the kind of their device.
struct BootRowKeys {
    uint32_t floppy;
    uint32_t hardDisk;
    uint32_t cdRom;
    uint32_t usb;
};

// Appends a row to a drag list of CONTENT_BOOT_ORDER. The width is in design units.
void AppendBootOptionRow(UI_NODE& list, uint16_t number, const BootRowKeys& keys, int16_t width);

inline constexpr int16_t BOOT_ROW_HEIGHT = 45;

namespace theme {

// A raised button in a list of boot devices. It still needs its width.
inline constexpr Style BOOT_ROW = {TEXT_BUTTON,
                                   {PROP_HEIGHT, BOOT_ROW_HEIGHT},
                                   {PROP_TEXT_COLOR_HOVER, TEXT},
                                   {PROP_BACK_COLOR, RAISED},
                                   {PROP_BACK_COLOR_HOVER, HAIRLINE},
                                   {PROP_BACK_COLOR_FOCUSED, RAISED_FOCUSED},
                                   {PROP_BACK_COLOR_HOVER_FOCUSED, RAISED_FOCUSED}};

inline constexpr Style BOOT_LIST = {{PROP_ORIENTATION, ORIENTATION_VERTICAL}, {PROP_LIST_SPACING, 4}};

} // namespace theme
