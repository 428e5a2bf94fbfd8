#pragma once

// Calls into the Configuration Access Callback of the driver that owns a form.

#include <string_view>

#include "platform/uefi/ifr.h"

struct SETUP_CONTROL_RECORD;

enum CALLBACK_ACTION : uint16_t {
    CALLBACK_ACTION_CHANGE = 1, // CHANGING, then CHANGED
    CALLBACK_ACTION_RETRIEVE = 2,
    CALLBACK_ACTION_FORM_OPEN = 3,
    CALLBACK_ACTION_FORM_CLOSE = 4,
    CALLBACK_ACTION_DEFAULT_STANDARD = 0x1000,
    CALLBACK_ACTION_DEFAULT_MANUFACTURING = 0x1001,
};

// Set by the front end when it discards the form for a driver; the value that the driver returned is then dropped.
extern bool gActionRequestHandled;

// To change a question: save its value, store the new one in the cache, then InvokeQuestionCallback. The driver sees
// the old value in the cache, which keeps it if the driver refuses. A null control only drops what was kept.
void SaveValueBeforeCallback(const SETUP_CONTROL_RECORD* control);
// Keeps the typed text of a PASSWORD for the driver, since the cache may hold it encoded.
void SaveStringBeforeCallback(const SETUP_CONTROL_RECORD* control, std::u16string_view text);

// A change succeeds unless the driver refuses CHANGING; a driver that does not handle CHANGING raises no objection and
// is sent CHANGED all the same. Any other action gives the driver's answer, EFI_UNSUPPORTED when it does not handle it.
EFI_STATUS InvokeQuestionCallback(const SETUP_CONTROL_RECORD& control, uint16_t questionId, CALLBACK_ACTION action);
void InvokeCallbackForAllQuestions(CALLBACK_ACTION action);

// CHANGING with the question's prompt id as the value: asks the driver to bring that text up to date.
EFI_STATUS InvokeCallbackWithPromptId(const SETUP_CONTROL_RECORD& control, uint16_t questionId);

// One Callback with an EFI_BROWSER_ACTION_*, followed by the action that the driver requests.
EFI_STATUS InvokeConfigAccessCallback(EFI_HII_HANDLE handle, uint16_t questionId, EFI_IFR_TYPE type,
                                      EFI_IFR_TYPE_VALUE* value, size_t browserAction);

// CHANGED with the address `data` as a 64-bit value. What the driver answers is ignored.
EFI_STATUS SendSpecialControlCallback(EFI_HII_HANDLE handle, uint16_t questionId, const void* data);
