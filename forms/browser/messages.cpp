#include "forms/browser/messages.h"

#include "platform/protocol.h"
#include "platform/protocols/post_screen_services.h"
#include "platform/text.h"

uint8_t ShowFormsMessage(const char16_t* title, const char16_t* text, uint8_t type) {
    auto* services = LocateProtocol<POST_SCREEN_SERVICES_PROTOCOL>();
    uint8_t choice = POST_MSGBOX_NO_CHOICE;
    if (services == nullptr ||
        EFI_ERROR(services->ShowPostMessageBox(TextView(title).data(), TextView(text).data(), type, &choice))) {
        return POST_MSGBOX_NO_CHOICE;
    }
    return choice;
}
