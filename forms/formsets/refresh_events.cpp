#include "forms/formsets/refresh_events.h"

#include "core/setup_data/records.h"
#include "forms/controls/callbacks.h"
#include "forms/controls/control_values.h"
#include "forms/ifr/opcodes.h"
#include "forms/text/text_browser.h"

namespace {

struct REFRESH_EVENT_ENTRY {
    EFI_EVENT Event;
    const SETUP_CONTROL_RECORD* Control;
};

PoolArray<REFRESH_EVENT_ENTRY> gRefreshEventTable;

void EFIAPI RefreshIdEventNotify(EFI_EVENT, void* context) {
    const auto& control = *static_cast<const SETUP_CONTROL_RECORD*>(context);
    EFI_STATUS status = RefreshControlFromStorage(control);
    if (control.Flags & CONTROL_FLAG_CALLBACK) {
        SaveValueBeforeCallback(&control);
        status = InvokeQuestionCallback(control, control.QuestionId, CALLBACK_ACTION_CHANGE);
    }
    if (status == EFI_SUCCESS && GetTextBrowserPageIndex() == control.PageId) {
        RequestTextBrowserRedraw();
    }
}

template <typename Predicate>
void CloseEventsIf(Predicate shouldClose) {
    gRefreshEventTable.RemoveIf([&](const REFRESH_EVENT_ENTRY& entry) {
        if (!shouldClose(*entry.Control)) {
            return false;
        }
        gBS->CloseEvent(entry.Event);
        return true;
    });
}

} // namespace

EFI_STATUS CreateRefreshIdEvent(SETUP_CONTROL_RECORD& control) {
    const Opcode refreshId = FindInScope(control.Opcode, EFI_IFR_REFRESH_ID_OP);
    if (refreshId == nullptr) {
        return EFI_SUCCESS;
    }
    const EFI_GUID group = ReadOpcodeGuid(refreshId);
    EFI_EVENT event = nullptr;
    if (EFI_ERROR(
            gBS->CreateEventEx(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, RefreshIdEventNotify, &control, &group, &event))) {
        return EFI_UNSUPPORTED;
    }
    if (!gRefreshEventTable.Append({event, &control})) {
        gBS->CloseEvent(event);
        return EFI_OUT_OF_RESOURCES;
    }
    return EFI_SUCCESS;
}

void CloseRefreshEventsOfFormset(EFI_HII_HANDLE handle) {
    CloseEventsIf([&](const SETUP_CONTROL_RECORD& control) { return control.HiiHandle == handle; });
}

void CloseRefreshEvents() {
    CloseEventsIf([](const SETUP_CONTROL_RECORD&) { return true; });
    gRefreshEventTable.Reset();
}
