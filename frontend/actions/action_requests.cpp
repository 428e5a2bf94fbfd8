// What a driver may ask of the browser when its callback returns.

#include "core/front_end.h"
#include "forms/controls/callbacks.h"
#include "forms/storage/form_values.h"
#include "forms/storage/save.h"
#include "frontend/actions/message_box_actions.h"
#include "frontend/advanced/navigation.h"
#include "platform/uefi/hii.h"

namespace {

void DiscardShownForm() {
    gActionRequestHandled = true;
    DiscardFormValues(gShownPageIndex);
}

// A form that its driver would not take stays open with its edits, which a save may still store.
bool ApplyShownForm() {
    const EFI_STATUS status = ApplyFormValues(gShownPageIndex);
    if (EFI_ERROR(status)) {
        ShowSaveFailure(status);
    }
    return !EFI_ERROR(status);
}

// Callbacks also run while the engine starts and shuts down, when nobody is there to ask.
void AskUser(MSGBOX_ACTION action) {
    if (gCurrentFormPageNode != nullptr) {
        ConfirmSpecialAction(action);
    }
}

} // namespace

EFI_STATUS ProcessBrowserActionRequest(size_t actionRequest) {
    switch (actionRequest) {
    case EFI_BROWSER_ACTION_REQUEST_RESET:
        AskUser(MSGBOX_ACTION_RESET_NO_SAVE);
        break;
    case EFI_BROWSER_ACTION_REQUEST_SUBMIT:
        AskUser(MSGBOX_ACTION_SAVE_AND_EXIT);
        break;
    case EFI_BROWSER_ACTION_REQUEST_EXIT:
        AskUser(MSGBOX_ACTION_DISCARD_AND_EXIT);
        break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT:
        if (ApplyShownForm()) {
            ShowParentFormPage();
        }
        break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT:
        DiscardShownForm();
        ShowParentFormPage();
        break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_APPLY:
        ApplyShownForm();
        break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD:
        DiscardShownForm();
        break;
    default:
        break;
    }
    return EFI_SUCCESS;
}
