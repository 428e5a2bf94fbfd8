// A loader that asks the user through the setup driver's POST boxes and logs the answers.

#include "platform/debug.h"
#include "platform/image/start.h"
#include "platform/protocol.h"
#include "platform/protocols/post_screen_services.h"

EFI_STATUS ImageMain() {
    auto* services = LocateProtocol<POST_SCREEN_SERVICES_PROTOCOL>();
    if (services == nullptr) {
        DebugPrint("Boxes: no POST services\n");
        return EFI_NOT_FOUND;
    }
    // Preset, so that the log shows this value if the driver returns without writing an answer.
    uint8_t answer = POST_MSGBOX_NO_CHOICE;
    EFI_STATUS status =
        services->ShowPostMessageBox(u"Boot Device", u"Start the operating system now?", POST_MSGBOX_YES_NO, &answer);
    DebugPrint("Boxes: question %r, answer %d\n", status, answer);

    // Both boxes share the variable. Without the reset, the second line could log the answer to
    // the first question.
    answer = POST_MSGBOX_NO_CHOICE;
    status = services->ShowPostMessageBoxEx(
        u"Secure Boot Violation", u"The loader's signature is not trusted.\r\nCheck the secure boot keys.", nullptr,
        POST_MSGBOX_COLORS_RED, POST_MSGBOX_OK, nullptr, 0, nullptr, 0, &answer, nullptr);
    DebugPrint("Boxes: notice %r, answer %d\n", status, answer);
    // A box that fails still ends in success here, because its status goes only to the log. Only a
    // missing protocol makes the program itself fail.
    return EFI_SUCCESS;
}
