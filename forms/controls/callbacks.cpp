#include "forms/controls/callbacks.h"

#include "core/front_end.h"
#include "core/strings/hii_strings.h"
#include "forms/browser/driver_call.h"
#include "forms/controls/callback_value.h"
#include "forms/formsets/dynamic_formsets.h"
#include "forms/formsets/setup_tables.h"
#include "forms/ifr/ifr_fields.h"
#include "platform/debug.h"

bool gActionRequestHandled;

namespace {

// What was kept for the next callback of one question.
struct KeptValue {
    Opcode question = nullptr;
    SecretBytes bytes;

    // Empty when it was kept for another question. Either way nothing stays kept.
    SecretBytes TakeFor(const SETUP_CONTROL_RECORD& taker) {
        SecretBytes taken = std::move(bytes);
        return question == taker.Opcode ? std::move(taken) : SecretBytes{};
    }
};

KeptValue gValueBeforeCallback;
KeptValue gStringBeforeCallback;

bool HasCallback(const SETUP_CONTROL_RECORD* control) {
    return control != nullptr && (control->Flags & CONTROL_FLAG_CALLBACK);
}

std::optional<EFI_BROWSER_ACTION> ToBrowserAction(CALLBACK_ACTION action) {
    switch (action) {
    case CALLBACK_ACTION_CHANGE:
        return EFI_BROWSER_ACTION_CHANGING;
    case CALLBACK_ACTION_RETRIEVE:
    case CALLBACK_ACTION_FORM_OPEN:
    case CALLBACK_ACTION_FORM_CLOSE:
    case CALLBACK_ACTION_DEFAULT_STANDARD:
    case CALLBACK_ACTION_DEFAULT_MANUFACTURING:
        return static_cast<EFI_BROWSER_ACTION>(action);
    }
    return std::nullopt;
}

EFI_STATUS GetCallbackOwner(EFI_HII_HANDLE handle, EFI_HII_CONFIG_ACCESS_PROTOCOL*& access) {
    const EFI_STATUS status = GetConfigAccess(handle, access);
    return !EFI_ERROR(status) && access->Callback == nullptr ? EFI_UNSUPPORTED : status;
}

EFI_STATUS CallOwner(const SETUP_CONTROL_RECORD& control, uint16_t questionId, EFI_IFR_TYPE type,
                     EFI_IFR_TYPE_VALUE* value, EFI_BROWSER_ACTION action) {
    const ScopedCallbackContext context(control.HiiHandle, control.VariableIndex);
    gActionRequestHandled = false;
    return InvokeConfigAccessCallback(control.HiiHandle, questionId, type, value, action);
}

// A driver that does not handle this action for the question answers EFI_UNSUPPORTED; one without an opinion on the
// value, EFI_NOT_FOUND. Neither is a refusal, so the value stands.
bool RaisesNoObjection(EFI_STATUS status) {
    return !EFI_ERROR(status) || status == EFI_UNSUPPORTED || status == EFI_NOT_FOUND;
}

EFI_STATUS ExchangeValue(CallbackValue& value, uint16_t questionId, EFI_BROWSER_ACTION action) {
    const EFI_STATUS status = CallOwner(value.Control(), questionId, value.Type(), value.Value(), action);
    if (RaisesNoObjection(status) && !gActionRequestHandled) {
        value.Store();
    } else {
        value.Abandon();
    }
    return status;
}

} // namespace

void SaveValueBeforeCallback(const SETUP_CONTROL_RECORD* control) {
    gValueBeforeCallback = HasCallback(control) ? KeptValue{control->Opcode, ReadQuestionValue(*control)} : KeptValue{};
}

void SaveStringBeforeCallback(const SETUP_CONTROL_RECORD* control, std::u16string_view text) {
    gStringBeforeCallback = {};
    if (HasCallback(control)) {
        gStringBeforeCallback = {control->Opcode,
                                 SecretBytes::Make(GetValueWidth(control->Opcode), BytesOfElements(text))};
    }
}

EFI_STATUS InvokeConfigAccessCallback(EFI_HII_HANDLE handle, uint16_t questionId, EFI_IFR_TYPE type,
                                      EFI_IFR_TYPE_VALUE* value, size_t browserAction) {
    EFI_HII_CONFIG_ACCESS_PROTOCOL* access = nullptr;
    EFI_STATUS status = GetCallbackOwner(handle, access);
    if (EFI_ERROR(status)) {
        return status;
    }
    EFI_BROWSER_ACTION_REQUEST request = EFI_BROWSER_ACTION_REQUEST_NONE;
    {
        const ScopedDriverCall call;
        const ScopedFlag inCallback(gInCallback);
        status = access->Callback(access, browserAction, questionId, type, value, &request);
    }
    if (EFI_ERROR(status)) {
        if (!RaisesNoObjection(status)) {
            DebugPrint("Setup: driver refused action %x of question %d: %r\n", browserAction, questionId, status);
        }
        return status;
    }
    CompleteFormsetChanges();
    return request != EFI_BROWSER_ACTION_REQUEST_NONE ? ProcessBrowserActionRequest(request) : EFI_SUCCESS;
}

EFI_STATUS InvokeQuestionCallback(const SETUP_CONTROL_RECORD& control, uint16_t questionId, CALLBACK_ACTION action) {
    SecretBytes oldValue = gValueBeforeCallback.TakeFor(control);
    SecretBytes typedText = gStringBeforeCallback.TakeFor(control);
    const auto browserAction = ToBrowserAction(action);
    if (!browserAction) {
        return EFI_UNSUPPORTED;
    }
    if (control.HiiHandle == ENGINE_PACKAGE || control.HiiHandle == gEngineHiiHandle || !IsQuestion(control.Opcode)) {
        return EFI_SUCCESS;
    }
    if (action == CALLBACK_ACTION_FORM_OPEN) {
        EFI_IFR_TYPE_VALUE placeholder{};
        return CallOwner(control, questionId, EFI_IFR_TYPE_UNDEFINED, &placeholder, *browserAction);
    }

    CallbackValue value(control);
    const bool loaded = value.Load(std::move(typedText));
    if (oldValue) {
        value.RevertCache(oldValue.Bytes());
    }
    if (!loaded) {
        return EFI_OUT_OF_RESOURCES;
    }
    const EFI_STATUS status = ExchangeValue(value, questionId, *browserAction);
    if (action != CALLBACK_ACTION_CHANGE || (status != EFI_SUCCESS && status != EFI_UNSUPPORTED)) {
        return status;
    }
    if (value.Type() != EFI_IFR_TYPE_REF) {
        ExchangeValue(value, questionId, EFI_BROWSER_ACTION_CHANGED);
    }
    return EFI_SUCCESS;
}

void InvokeCallbackForAllQuestions(CALLBACK_ACTION action) {
    const ScopedFlag inCallback(gInCallback);
    ForEachControlInUse([&](const SETUP_CONTROL_RECORD& control) {
        if (HasCallback(&control)) {
            SaveValueBeforeCallback(nullptr);
            InvokeQuestionCallback(control, control.QuestionId, action);
        }
    });
}

EFI_STATUS InvokeCallbackWithPromptId(const SETUP_CONTROL_RECORD& control, uint16_t questionId) {
    EFI_IFR_TYPE_VALUE value{};
    value.string = GetPromptToken(control.Opcode);
    return CallOwner(control, questionId, EFI_IFR_TYPE_OTHER, &value, EFI_BROWSER_ACTION_CHANGING);
}

EFI_STATUS SendSpecialControlCallback(EFI_HII_HANDLE handle, uint16_t questionId, const void* data) {
    EFI_HII_CONFIG_ACCESS_PROTOCOL* access = nullptr;
    const EFI_STATUS status = GetCallbackOwner(handle, access);
    if (EFI_ERROR(status)) {
        return status;
    }
    EFI_IFR_TYPE_VALUE value{};
    value.u64 = reinterpret_cast<uintptr_t>(data);
    EFI_BROWSER_ACTION_REQUEST ignored = EFI_BROWSER_ACTION_REQUEST_NONE;
    {
        const ScopedDriverCall call;
        access->Callback(access, EFI_BROWSER_ACTION_CHANGED, questionId, EFI_IFR_TYPE_NUM_SIZE_64, &value, &ignored);
    }
    CompleteFormsetChanges();
    return EFI_SUCCESS;
}
