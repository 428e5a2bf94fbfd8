#include "forms/text/engine_messages.h"

#include "forms/text/popups/message_box_object.h"

namespace {

uint8_t RunMessageBoxLoop(MessageBoxObject& box) {
    ActionObject action;
    while (box.Choice() == POST_MSGBOX_NO_CHOICE) {
        box.Draw();
        if (action.NextAction()) {
            box.HandleAction(action);
        }
    }
    return box.Choice();
}

} // namespace

uint8_t ShowEngineMessageBox(const ENGINE_MESSAGE_RECORD& message, uint8_t type) {
    MessageBoxObject box;
    if (!ActionObject::HasKeyboard() || EFI_ERROR(box.Open(message, {.type = type}))) {
        return POST_MSGBOX_NO_CHOICE;
    }
    return RunMessageBoxLoop(box);
}
