#include "forms/browser/form_browser.h"

#include "core/front_end.h"
#include "core/post/consoles.h"
#include "core/post/post_keys.h"
#include "core/post/post_state.h"
#include "core/strings/hii_strings.h"
#include "core/util/events.h"
#include "core/variables/value_cache.h"
#include "forms/browser/browser_callback.h"
#include "forms/browser/messages.h"
#include "forms/formsets/package_changes.h"
#include "forms/text/text_browser.h"
#include "platform/protocol.h"
#include "platform/uefi/console.h"
#include "resources/strings/forms.h"

PoolArray<EFI_HII_HANDLE> gSendFormHandles;
std::optional<EFI_GUID> gSendFormFormsetGuid;

namespace {

EFI_STATUS SelectHandlesWithForms(std::span<const EFI_HII_HANDLE> handles) {
    PoolArray<EFI_HII_HANDLE> selected;
    for (EFI_HII_HANDLE handle : handles) {
        if (ExportFormsPackage(handle) && !selected.Append(handle)) {
            return EFI_OUT_OF_RESOURCES;
        }
    }
    gSendFormHandles = std::move(selected);
    return gSendFormHandles.empty() ? EFI_NOT_FOUND : EFI_SUCCESS;
}

EFI_STATUS RunSetupForCaller() {
    if (gCurrentValueCache.empty()) {
        FreeStoredValueCopy();
        LoadCurrentValueCache();
    }
    // The front end polls, which works only at application level, whatever level the caller runs at.
    gBS->RaiseTPL(TPL_HIGH_LEVEL);
    gBS->RestoreTPL(TPL_APPLICATION);
    FormatSetupTitleStrings();
    if (gST->ConIn != nullptr) {
        gST->ConIn->Reset(gST->ConIn, false);
    }

    const bool setupWasRequested = gEnterSetupRequested;
    CloseEventAndClear(gPostKeyTimer);
    const EFI_STATUS status = RunSetupFrontEnd();
    gEnterSetupRequested = setupWasRequested;
    return status;
}

EFI_STATUS EFIAPI SendForm(EFI_FORM_BROWSER2_PROTOCOL*, EFI_HII_HANDLE* handles, size_t handleCount,
                           const EFI_GUID* formsetGuid, EFI_FORM_ID, const EFI_SCREEN_DESCRIPTOR*,
                           EFI_BROWSER_ACTION_REQUEST*) {
    if (gSetupRunning || GetTextBrowserPageIndex()) {
        ShowFormsMessage(GetEngineString(STRING_SEND_FORM_UNSUPPORTED_TITLE).get(),
                         GetEngineString(STRING_SEND_FORM_UNSUPPORTED).get());
        return EFI_UNSUPPORTED;
    }
    if (handles == nullptr || handleCount == 0) {
        return EFI_INVALID_PARAMETER;
    }
    if (gConsoleControl == nullptr) {
        InitPostScreen();
        StartPostKeyPolling();
    }
    if (const EFI_STATUS status = SelectHandlesWithForms({handles, handleCount}); EFI_ERROR(status)) {
        return status;
    }
    if (formsetGuid != nullptr) {
        gSendFormFormsetGuid = *formsetGuid;
    }

    const EFI_STATUS status = RunSetupForCaller();

    gSendFormHandles.Reset();
    gSendFormFormsetGuid.reset();
    DropPackageChanges();
    FreeStoredValueCopy();
    return status;
}

} // namespace

EFI_FORM_BROWSER2_PROTOCOL gFormBrowser2Instance = {SendForm, BrowserCallback};

void UninstallExistingFormBrowser2() {
    const auto handles = LocateHandles<EFI_FORM_BROWSER2_PROTOCOL>();
    if (!handles.empty()) {
        UninstallProtocol(handles[0], HandleProtocol<EFI_FORM_BROWSER2_PROTOCOL>(handles[0]));
    }
}
