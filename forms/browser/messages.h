#pragma once

#include "platform/protocols/post_boxes.h"

// Shows a message box through the POST-screen services, so that it is graphical while the front end runs. Answers the
// chosen button, or POST_MSGBOX_NO_CHOICE when the box cannot be shown. A null text counts as empty.
uint8_t ShowFormsMessage(const char16_t* title, const char16_t* text, uint8_t type = POST_MSGBOX_OK);
