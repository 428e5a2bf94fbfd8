#include "platform/protocols/setup_services.h"

#include "core/front_end.h"
#include "core/post/post_services.h"
#include "core/setup_data/setup_data.h"
#include "core/util/events.h"
#include "core/variables/value_cache.h"
#include "forms/storage/save.h"
#include "frontend/dialogs/edit_box.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/nodes/node_refresh.h"
#include "frontend/nodes/screens.h"
#include "frontend/profiles/profile_page.h"
#include "frontend/texts.h"
#include "gui/widgets/edit_box.h"
#include "platform/protocol.h"
#include "platform/protocols/post_boxes.h"
#include "platform/text.h"
#include "resources/strings/dialogs.h"

namespace {

// The engine's tables in the flat form that board code reads. They are made afresh for each caller.
PoolArray<SETUP_CACHED_VALUE> gPublishedValues;
PoolBytes gPublishedVariables;

bool PublishVariables() {
    const uint32_t count = GetVariableCount();
    const uint32_t firstRecord = (count / 2 + 1) * sizeof(uint64_t); // behind the count and the offsets, aligned
    if (!gPublishedValues.Resize(count) ||
        !gPublishedVariables.Resize(firstRecord + count * sizeof(SETUP_VARIABLE_RECORD))) {
        return false;
    }
    auto* head = reinterpret_cast<uint32_t*>(gPublishedVariables.data());
    auto* records = reinterpret_cast<SETUP_VARIABLE_RECORD*>(gPublishedVariables.data() + firstRecord);
    head[0] = count;
    for (uint32_t index = 0; index < count; ++index) {
        head[1 + index] = firstRecord + index * sizeof(SETUP_VARIABLE_RECORD);
        records[index] = *gVariableTable[index];
        gPublishedValues[index] = {};
        if (index < gCurrentValueCache.size()) {
            gPublishedValues[index] = {gCurrentValueCache[index].data(), gCurrentValueCache[index].size()};
        }
    }
    return true;
}

EFI_STATUS EFIAPI GetVariableCache(SETUP_VARIABLE_CACHE* cache) {
    if (cache == nullptr) {
        return EFI_INVALID_PARAMETER;
    }
    if (!PublishVariables()) {
        return EFI_OUT_OF_RESOURCES;
    }
    *cache = {gPublishedValues.data(), reinterpret_cast<const uint32_t*>(gPublishedVariables.data())};
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI WriteVariableForCaller(uint32_t index, const void* buffer, size_t size) {
    if (buffer == nullptr && size != 0) {
        return EFI_INVALID_PARAMETER;
    }
    return WriteVariableByIndex(index, {static_cast<const uint8_t*>(buffer), size});
}

void* EFIAPI ReadVariableForCaller(uint32_t index, size_t* size) {
    PoolBytes value = ReadVariableByIndex(index);
    if (size != nullptr) {
        *size = value.size();
    }
    return value.Release();
}

// Through the POST-screen services, so that while setup runs the box is the graphical one and not a text-mode box
// that nobody sees.
uint8_t EFIAPI ShowHiiMessageBox(const MESSAGE_BOX_ENTRY* entry, uint8_t type) {
    static_assert(SETUP_MESSAGE_BOX_FAILED == POST_MSGBOX_NO_CHOICE);
    if (entry == nullptr || gPostScreenServices.ShowPostMessageBox == nullptr) {
        return SETUP_MESSAGE_BOX_FAILED;
    }
    const std::u16string title = HiiText(entry->PackageHandle, entry->TitleStringId);
    const std::u16string text = HiiText(entry->PackageHandle, entry->TextStringId);
    uint8_t result = SETUP_MESSAGE_BOX_FAILED;
    if (EFI_ERROR(gPostScreenServices.ShowPostMessageBox(title.c_str(), text.c_str(), type, &result))) {
        return SETUP_MESSAGE_BOX_FAILED;
    }
    return result;
}

EFI_STATUS EFIAPI FindCachedVariable(const char16_t* name, const EFI_GUID* guid, void** buffer, size_t* size) {
    if (name == nullptr || guid == nullptr || buffer == nullptr || size == nullptr) {
        return EFI_INVALID_PARAMETER;
    }
    for (uint32_t index = 0; index < GetVariableCount() && index < gCurrentValueCache.size(); ++index) {
        const SETUP_VARIABLE_RECORD& variable = *gVariableTable[index];
        if (variable.Guid == *guid && BoundedText(variable.Name) == name) {
            *buffer = gCurrentValueCache[index].data();
            *size = gCurrentValueCache[index].size();
            return EFI_SUCCESS;
        }
    }
    return EFI_NOT_FOUND;
}

uint64_t EFIAPI GetEditCommitFlags() {
    return gEditCommitFlags;
}

uint64_t EFIAPI AnswerZero() {
    return 0;
}

// The protocol stays installed when setup ends, but its dialogs need the desktop.
bool IsDesktopUp() {
    return gCurrentPageTree != nullptr;
}

void EFIAPI ShowGuiEditBox(EFI_HII_HANDLE package, EFI_STRING_ID title, EFI_STRING_ID prompt, char16_t* buffer,
                           size_t maxLength) {
    if (buffer != nullptr && IsDesktopUp()) {
        ShowEditBox(package, title, prompt, buffer, maxLength);
    }
}

EFI_STATUS EFIAPI LaunchProfilePage(PROFILE_SERIALIZER serializer) {
    if (serializer == nullptr || !IsDesktopUp()) {
        return serializer == nullptr ? EFI_INVALID_PARAMETER : EFI_NOT_READY;
    }
    UI_NODE* page = OpenProfileFileDialog(serializer);
    if (page == nullptr) {
        ShowMessageBoxIds(STRING_PROFILE_TOOL_UNAVAILABLE, STRING_PROFILE_TOOL_NEEDS_DRIVE, POST_MSGBOX_OK);
        return EFI_LOAD_ERROR;
    }
    UI_NODE* const caller = std::exchange(gCurrentPageTree, page);
    const UI_NODE_INFO* const callerFocus = std::exchange(gCurrentFocusInfo, nullptr);
    RunModalDialog(page, Modality::Tool);
    RefreshTreeValues();
    SwitchToPage(caller, callerFocus);
    return EFI_SUCCESS;
}

void EFIAPI LoadStandardDefaults() {
    LoadDefaults(gStdDefaultsCache, nullptr);
}

SETUP_SERVICES_PROTOCOL gSetupServices = {
    .GetVariableCache = GetVariableCache,
    .WriteVariableByIndex = WriteVariableForCaller,
    .ReadVariableByIndex = ReadVariableForCaller,
    .ShowHiiMessageBox = ShowHiiMessageBox,
    .FindCachedVariable = FindCachedVariable,
    .GetEditCommitFlags = GetEditCommitFlags,
    .ReturnZero = AnswerZero,
    .ShowGuiEditBox = ShowGuiEditBox,
    .LaunchProfilePage = LaunchProfilePage,
    .LoadStandardDefaults = LoadStandardDefaults,
};

} // namespace

void InstallSetupServices() {
    // From the second run on it is there already, and this fails.
    InstallProtocol(&gImageHandle, &gSetupServices);
    SignalEventByProtocolInstall(SETUP_SERVICES_READY_GUID);
}
