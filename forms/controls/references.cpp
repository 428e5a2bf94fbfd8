#include "forms/controls/references.h"

#include "core/strings/hii_strings.h"
#include "forms/browser/driver_call.h"
#include "forms/controls/control_values.h"
#include "forms/formsets/setup_tables.h"
#include "platform/device_paths.h"
#include "platform/protocol.h"
#include "platform/text.h"

namespace {

PoolString DevicePathToTextString(const EFI_DEVICE_PATH_PROTOCOL* path) {
    auto* toText = LocateProtocol<EFI_DEVICE_PATH_TO_TEXT_PROTOCOL>();
    return PoolString(toText != nullptr && path != nullptr ? toText->ConvertDevicePathToText(path, false, true)
                                                           : nullptr);
}

// Null when the REF names no device, by an id of 0 or by an empty text.
PoolString ReadDevicePathText(EFI_HII_HANDLE strings, EFI_STRING_ID devicePath) {
    PoolString text = devicePath != 0 ? GetHiiStringWithFallback(strings, devicePath) : nullptr;
    return TextView(text).empty() ? nullptr : std::move(text);
}

std::optional<uint16_t> FindPageByDevicePath(const char16_t* devicePathText) {
    for (const SETUP_PAGE_RECORD* page : gPageTable) {
        if (IsPageOfDevice(*page, devicePathText)) {
            return page->PageId;
        }
    }
    return std::nullopt;
}

// By handle, since two devices may each have a formset with the same GUID.
std::optional<uint16_t> FindPageOfHandle(EFI_HII_HANDLE handle, uint16_t formId) {
    for (const SETUP_PAGE_RECORD* page : gPageTable) {
        if (page->HiiHandle == handle && page->FormId == formId) {
            return page->PageId;
        }
    }
    return std::nullopt;
}

// Hanging a page under one of its own descendants would make a loop that the user could not leave.
bool IsAncestorOf(uint16_t ancestor, uint16_t pageId) {
    const SETUP_PAGE_RECORD* page = FindPageInUse(pageId);
    for (size_t steps = 0; page != nullptr && page->ParentPageId != ancestor && steps < gPageTable.size(); ++steps) {
        page = FindPageInUse(page->ParentPageId);
    }
    return page != nullptr;
}

// The shortest REF holds its target as its value, of which the engine knows the default.
void ResolveValueRef(SETUP_CONTROL_RECORD& control) {
    if (control.Width != sizeof(EFI_HII_REF)) {
        return;
    }
    const EFI_HII_REF target = *ReadAt<EFI_HII_REF>(control.StdDefault());
    const EFI_GUID formset = target.FormSetGuid;
    std::optional<uint16_t> page;
    if (const PoolString devicePath = ReadDevicePathText(control.HiiHandle, target.DevicePath)) {
        page = FindPageByDevicePath(devicePath.get());
    } else if (formset != EFI_GUID{}) {
        page = FindPageByFormset(formset, target.FormId);
    }
    control.TargetPageId = page.value_or(control.PageId);
    control.TargetQuestionId = page && FindControlByQuestionId(*page, target.QuestionId) ? target.QuestionId : 0;
}

void ResolveRefTarget(SETUP_CONTROL_RECORD& control) {
    if (control.Opcode->Length < EFI_IFR_REF_QUESTION_LENGTH) {
        if (control.Opcode->Length < EFI_IFR_REF_FORM_LENGTH) {
            ResolveValueRef(control);
        }
        return;
    }
    const auto ref = ReadOpcode<EFI_IFR_REF>(control.Opcode);
    const EFI_GUID formset = ref.FormSetId;
    const bool namesFormset = control.Opcode->Length >= EFI_IFR_REF_FORMSET_LENGTH && formset != EFI_GUID{};
    control.TargetQuestionId = ref.TargetQuestionId;

    std::optional<uint16_t> page = namesFormset ? FindPageByFormset(formset, ref.FormId) : std::nullopt;
    if (page && *page != control.PageId && !IsAncestorOf(*page, control.PageId)) {
        gPageTable[*page]->ParentPageId = control.PageId;
    }
    // Without a device the REF leads where the formset and the form say, as a shorter one would.
    const PoolString devicePath =
        control.Opcode->Length >= sizeof(EFI_IFR_REF) ? ReadDevicePathText(control.HiiHandle, ref.DevicePath) : nullptr;
    if (devicePath) {
        page = FindPageByDevicePath(devicePath.get()).value_or(control.PageId);
    } else if (!page) {
        page = FindPageOfHandle(control.HiiHandle, ref.FormId);
    }
    control.TargetPageId = page.value_or(control.TargetPageId);
}

} // namespace

void ResolveAllRefTargets() {
    ForEachControlInUse([](SETUP_CONTROL_RECORD& control) {
        if (IsOpcode(control.Opcode, EFI_IFR_REF_OP)) {
            ResolveRefTarget(control);
        }
    });
}

std::optional<uint16_t> FindPageByFormset(const EFI_GUID& formsetGuid, uint16_t formId) {
    for (const SETUP_PAGE_RECORD* page : gPageTable) {
        if (page->FormId == formId && IsPageInUse(*page) && GetPageFormsetGuid(*page) == formsetGuid) {
            return page->PageId;
        }
    }
    return std::nullopt;
}

PoolString GetHiiHandleDevicePathText(EFI_HII_HANDLE handle) {
    EFI_HANDLE driver = nullptr;
    return EFI_ERROR(GetPackageListDriver(handle, driver)) ? nullptr
                                                           : DevicePathToTextString(DevicePathFromHandle(driver));
}

bool IsPageOfDevice(const SETUP_PAGE_RECORD& page, const char16_t* devicePathText) {
    const PoolString text = IsPageInUse(page) ? GetHiiHandleDevicePathText(page.HiiHandle) : nullptr;
    return text && TextView(text) == devicePathText;
}
