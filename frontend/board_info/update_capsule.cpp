#include "frontend/board_info/update_capsule.h"

#include "platform/hob.h"
#include "platform/variables.h"

namespace {

ByteSpan ContentsOf(const EFI_HOB_GENERIC_HEADER& hob) {
    const auto capsule = ReadAt<EFI_HOB_UEFI_CAPSULE>({reinterpret_cast<const uint8_t*>(&hob), hob.HobLength});
    if (!capsule || capsule->BaseAddress == 0) {
        return {};
    }
    return {reinterpret_cast<const uint8_t*>(capsule->BaseAddress), capsule->Length};
}

ByteSpan Unwrap(ByteSpan capsule, const EFI_GUID& wrapper) {
    const auto header = ReadAt<EFI_CAPSULE_HEADER>(capsule);
    if (!header || header->CapsuleGuid != wrapper) {
        return capsule;
    }
    return capsule.subspan(std::min<size_t>(header->HeaderSize, capsule.size()));
}

bool IsFlashImage(ByteSpan image) {
    const auto header = ReadAt<EFI_CAPSULE_HEADER>(image);
    return header && header->CapsuleGuid == FLASH_IMAGE_CAPSULE_GUID && header->CapsuleImageSize <= image.size();
}

} // namespace

ByteSpan FindUpdateCapsule() {
    const EFI_GUID wrapper = ReadVariableAs<EFI_GUID>(u"FwUpdCapGuid", FW_UPDATE_CAPSULE_VARIABLE_GUID)
                                 .value_or(DEFAULT_UPDATE_CAPSULE_GUID);
    for (const EFI_HOB_GENERIC_HEADER* hob = FindHob(EFI_HOB_TYPE_UEFI_CAPSULE); hob != nullptr;
         hob = FindHob(EFI_HOB_TYPE_UEFI_CAPSULE, hob)) {
        const ByteSpan image = Unwrap(ContentsOf(*hob), wrapper);
        if (IsFlashImage(image)) {
            return image;
        }
    }
    return {};
}
