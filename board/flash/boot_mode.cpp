#include "board/flash/boot_mode.h"

#include "platform/debug.h"
#include "platform/files.h"
#include "platform/hob.h"
#include "platform/protocol.h"
#include "platform/variables.h"

namespace board {
namespace {

constexpr EFI_HOB_GENERIC_HEADER END_OF_LIST{EFI_HOB_TYPE_END_OF_HOB_LIST, sizeof(EFI_HOB_GENERIC_HEADER)};

// Both are handed to the firmware, so they stay.
PoolBytes gCapsule;
PoolBytes gHandOffList;

bool ReadCapsuleFrom(EFI_HANDLE volume) {
    FileHandle root;
    FileHandle file;
    if (EFI_ERROR(OpenRootDirectory(volume, root)) ||
        EFI_ERROR(OpenFileIn(*root, CAPSULE_FILE, EFI_FILE_MODE_READ, file)))
        return false;
    const auto info = GetFileInformation<EFI_FILE_INFO>(*file);
    size_t size = info ? info->FileSize : 0;
    return gCapsule.Resize(size) && !EFI_ERROR(file->Read(file.get(), &size, gCapsule.data()));
}

// The stock firmware's blocks between its first and its last, which its own drivers may still look for.
ByteSpan OtherStockBlocks() {
    const auto* first = FindHob(EFI_HOB_TYPE_HANDOFF);
    const auto* last = FindHob(EFI_HOB_TYPE_END_OF_HOB_LIST);
    if (first == nullptr || last == nullptr)
        return {};
    return {reinterpret_cast<const uint8_t*>(first) + first->HobLength, reinterpret_cast<const uint8_t*>(last)};
}

bool AppendCapsuleBlock() {
    if (!std::ranges::any_of(LocateHandles<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(), ReadCapsuleFrom))
        return true;
    const EFI_HOB_UEFI_CAPSULE block{.Header = {EFI_HOB_TYPE_UEFI_CAPSULE, sizeof(block)},
                                     .BaseAddress = reinterpret_cast<uintptr_t>(gCapsule.data()),
                                     .Length = gCapsule.size()};
    return gHandOffList.AppendAll(AsBytes(block));
}

} // namespace

void ApplyRequestedBootMode() {
    const std::optional mode = ReadVariableAs<uint32_t>(BOOT_MODE_VARIABLE_NAME, BOOT_MODE_VARIABLE_GUID);
    if (!mode)
        return;
    // A mode that stayed requested would hold every start in the updater.
    if (const EFI_STATUS status = DeleteVariable(BOOT_MODE_VARIABLE_NAME, BOOT_MODE_VARIABLE_GUID); EFI_ERROR(status)) {
        DebugPrint("Board: the boot mode %02X cannot be cleared: %r; it is left alone\n", *mode, status);
        return;
    }
    DebugPrint("Board: boot mode %02X\n", *mode);

    const EFI_HOB_HANDOFF_INFO_TABLE handOff{.Header = {EFI_HOB_TYPE_HANDOFF, sizeof(handOff)}, .BootMode = *mode};
    if (gHandOffList.AppendAll(AsBytes(handOff)) && gHandOffList.AppendAll(OtherStockBlocks()) &&
        (*mode != BOOT_ON_FLASH_UPDATE || AppendCapsuleBlock()) && gHandOffList.AppendAll(AsBytes(END_OF_LIST)))
        gBS->InstallConfigurationTable(&EFI_HOB_LIST_GUID, gHandOffList.data());
}

} // namespace board
