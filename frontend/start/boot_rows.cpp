#include "frontend/start/boot_rows.h"

#include "core/boot/boot_options.h"
#include "platform/device_paths.h"

namespace {

constexpr LAYOUT_NODE_RECORD ROW = {.Widget = WIDGET_TYPE_PUSH_BUTTON,
                                    .Content = CONTENT_BOOT_OPTION,
                                    .Style = {theme::BOOT_ROW,
                                              {PROP_FONT_SIZE, 13},
                                              {PROP_BUTTON_ICON_PLACEMENT, ICON_PLACEMENT_LEFT},
                                              {PROP_BUTTON_ICON_SIZE, BOOT_ROW_HEIGHT}}};

struct RowKind {
    uint32_t key;
    PictureId icon;
};

RowKind KindOf(BBS_DEVICE_KIND device, const BootRowKeys& keys) {
    switch (device) {
    case BBS_FLOPPY:
        return {keys.floppy, PICTURE_BOOT_FLOPPY};
    case BBS_CDROM:
        return {keys.cdRom, PICTURE_BOOT_CDROM};
    case BBS_USB:
        return {keys.usb, PICTURE_BOOT_USB};
    default:
        return {keys.hardDisk, PICTURE_BOOT_HARD_DISK};
    }
}

} // namespace

BBS_DEVICE_KIND GetBootOptionDeviceType(uint16_t number) {
    const BOOT_OPTION_ENTRY* option = FindBootOption(number);
    const EFI_DEVICE_PATH_PROTOCOL* first = option != nullptr ? option->DevicePath() : nullptr;
    if (const auto* legacy = NodeAs<BBS_BBS_DEVICE_PATH>(first)) {
        const auto kind = static_cast<BBS_DEVICE_KIND>(legacy->DeviceType);
        return kind == BBS_FLOPPY || kind == BBS_CDROM || kind == BBS_USB ? kind : BBS_HARD_DISK;
    }
    return NodeAs<CDROM_DEVICE_PATH>(first) != nullptr ? BBS_CDROM : BBS_HARD_DISK;
}

void AppendBootOptionRow(UI_NODE& list, uint16_t number, const BootRowKeys& keys, int16_t width) {
    const RowKind kind = KindOf(GetBootOptionDeviceType(number), keys);
    UI_NODE& row = AppendChildNode(list, BuildLayoutNode(ROW));
    row.PropertyListId = kind.key;
    row.Item.Number = number;
    AppendNodeProperty(row, PROP_WIDTH, width);
    AppendNodeProperty(row, PROP_ICON_ID, kind.icon);
}
