#include "core/dialogs/post_boxes.h"

#include <algorithm>

#include "core/strings/hii_strings.h"
#include "core/util/events.h"
#include "forms/formsets/form_strings.h"
#include "forms/text/popups/message_box_object.h"
#include "resources/strings/text_mode.h"

namespace {

// Each kind of box keeps its two string ids, so that the engine's package does not grow with every box.
ENGINE_MESSAGE_RECORD gPostMessageBoxRecord{};
ENGINE_MESSAGE_RECORD gPostMessageBoxExRecord{};
ENGINE_MESSAGE_RECORD gPostInfoBoxRecord{};
ENGINE_MESSAGE_RECORD gPostProgressBoxRecord{STRING_PROGRESS_BOX_TITLE, STRING_PROGRESS_BOX_TEXT};

std::unique_ptr<MessageBoxObject> gInfoBoxObject;
EFI_EVENT gInfoBoxTimer = nullptr;

bool StoreText(EFI_STRING_ID& id, const char16_t* text) {
    const EFI_STRING_ID stored = SetStringAllLanguages(gEngineHiiHandle, id, text ? text : u"");
    if (stored == 0 || stored == INVALID_STRING_ID) {
        return false;
    }
    id = stored;
    return true;
}

bool StoreMessage(ENGINE_MESSAGE_RECORD& record, const char16_t* title, const char16_t* text) {
    return StoreText(record.TitleId, title) && StoreText(record.TextId, text);
}

// A box that stays on the screen while its caller goes on; null when out of memory.
std::unique_ptr<MessageBoxObject> ShowModelessBox(ENGINE_MESSAGE_RECORD& record, const char16_t* title,
                                                  const char16_t* text, const MessageBoxStyle& style) {
    auto box = CreateTextObject<MessageBoxObject>();
    if (!box || !StoreMessage(record, title, text) || EFI_ERROR(box->Open(record, style))) {
        return nullptr;
    }
    box->Draw();
    return box;
}

void ReportKey(const KEY_CODE_RECORD& pressed, POST_KEY_ENTRY* key) {
    if (key) {
        *key = {pressed.ScanCode, pressed.UnicodeChar, pressed.ShiftState};
    }
}

void RunMessageBoxExLoop(MessageBoxObject& box, uint8_t type, std::span<const POST_KEY_ENTRY> keys, uint8_t* result,
                         POST_KEY_ENTRY* key) {
    ActionObject action;
    while (box.Choice() == POST_MSGBOX_NO_CHOICE) {
        box.Draw();
        if (!action.NextAction() || !action.IsKey()) {
            continue;
        }
        if (std::any_of(keys.begin(), keys.end(), [&](const auto& entry) { return KeyMatches(action.Key(), entry); })) {
            ReportKey(action.Key(), key);
            return;
        }
        if (keys.empty() && type == POST_MSGBOX_NO_BUTTONS) {
            return;
        }
        box.HandleAction(action);
    }
    if (result) {
        *result = box.Choice();
    }
}

void UpdateProgressBox(MessageBoxObject& box, const char16_t* text, size_t percent, POST_KEY_ENTRY* key) {
    if (text && StoreText(gPostProgressBoxRecord.TextId, text)) {
        box.SetText(ENGINE_PACKAGE, gPostProgressBoxRecord.TextId);
    }
    box.SetProgress(percent);
    box.Draw();

    ActionObject action;
    if (action.NextAction() && action.IsKey()) {
        ReportKey(action.Key(), key);
    }
}

void EFIAPI InfoBoxExpired(EFI_EVENT, void*) {
    CloseTextInfoBox();
}

} // namespace

EFI_STATUS TextMessageBox(const char16_t* title, const char16_t* text, uint8_t type, uint8_t* result) {
    if (!ActionObject::HasKeyboard()) {
        return EFI_NOT_READY;
    }
    const bool stored = StoreMessage(gPostMessageBoxRecord, title, text);
    const uint8_t choice = stored ? ShowEngineMessageBox(gPostMessageBoxRecord, type) : POST_MSGBOX_NO_CHOICE;
    if (result) {
        *result = choice;
    }
    return choice == POST_MSGBOX_NO_CHOICE ? EFI_OUT_OF_RESOURCES : EFI_SUCCESS;
}

EFI_STATUS TextMessageBoxEx(const char16_t* title, const char16_t* text, const char16_t* footer, uint32_t category,
                            uint8_t type, const EFI_STRING_ID* buttonIds, uint16_t buttonCount,
                            const POST_KEY_ENTRY* keys, uint16_t keyCount, uint8_t* result, POST_KEY_ENTRY* key) {
    if (!gST->ConIn || !ActionObject::HasKeyboard()) {
        return EFI_NOT_READY;
    }
    const bool isCustom = (type & POST_MSGBOX_BUTTON_MASK) == POST_MSGBOX_CUSTOM;
    if (!title || !text || ((isCustom || buttonCount > 0) && !buttonIds) || (keyCount > 0 && !keys)) {
        return EFI_INVALID_PARAMETER;
    }
    if (isCustom && buttonCount > POST_MSGBOX_MAX_CUSTOM_BUTTONS) {
        return EFI_UNSUPPORTED;
    }
    if (!StoreMessage(gPostMessageBoxExRecord, title, text)) {
        return EFI_OUT_OF_RESOURCES;
    }
    if (category & POST_MSGBOX_CLEAR_SCREEN) {
        ClearScreen();
    }

    MessageBoxObject box;
    const MessageBoxStyle style{
        .type = type, .colorCategory = category, .footnote = footer, .customLabels = {buttonIds, buttonCount}};
    const EFI_STATUS status = box.Open(gPostMessageBoxExRecord, style);
    if (!EFI_ERROR(status)) {
        RunMessageBoxExLoop(box, type, {keys, keyCount}, result, key);
    }
    return status;
}

EFI_STATUS TextProgressBox(uint8_t command, const char16_t* title, const char16_t* text, const char16_t* footer,
                           size_t percent, void** handle, POST_KEY_ENTRY* key) {
    switch (command) {
    case POST_PROGRESS_CREATE:
        if (!handle) {
            return EFI_INVALID_PARAMETER;
        }
        *handle =
            ShowModelessBox(gPostProgressBoxRecord, title, text, {.type = POST_MSGBOX_PROGRESS, .footnote = footer})
                .release();
        return *handle ? EFI_SUCCESS : EFI_UNSUPPORTED;
    case POST_PROGRESS_UPDATE:
        if (!handle || !*handle) {
            return EFI_UNSUPPORTED;
        }
        UpdateProgressBox(*static_cast<MessageBoxObject*>(*handle), text, percent, key);
        return EFI_SUCCESS;
    case POST_PROGRESS_CLOSE:
        if (handle) {
            delete static_cast<MessageBoxObject*>(std::exchange(*handle, nullptr));
        }
        return EFI_SUCCESS;
    default:
        return EFI_SUCCESS;
    }
}

EFI_STATUS TextInfoBox(const char16_t* title, const char16_t* text, size_t seconds, EFI_EVENT* timer) {
    CloseTextInfoBox();
    gInfoBoxObject = ShowModelessBox(gPostInfoBoxRecord, title, text, {});
    if (!gInfoBoxObject) {
        return EFI_OUT_OF_RESOURCES;
    }
    if (seconds == 0) {
        return EFI_SUCCESS;
    }
    const uint64_t delay = std::min<uint64_t>(seconds, UINT32_MAX) * TIMER_SECOND;
    const EFI_STATUS status =
        CreateTimerEvent(gInfoBoxTimer, InfoBoxExpired, nullptr, TimerRelative, delay, TPL_CALLBACK);
    if (timer) {
        *timer = gInfoBoxTimer;
    }
    return status;
}

void CloseTextInfoBox() {
    CloseEventAndClear(gInfoBoxTimer);
    gInfoBoxObject.reset();
}
