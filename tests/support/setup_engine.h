// The setup engine on the test firmware, without any screen: its controls by their prompts, and its message boxes.
#pragma once

#include <string>
#include <vector>

#include "core/setup_data/records.h"
#include "platform/protocols/post_boxes.h"
#include "tests/host/firmware.h"

namespace host {

// Stores the reference board's first-start settings, publishes its forms and starts the driver.
void StartBoardAndDriver();

// What POST and the front end do with a started driver before the first page is shown.
void EnterEngineSetup();

// A Boot#### or Driver#### variable that names a file. It is not put into any order.
void StoreLoadOption(const std::u16string& variable, const std::u16string& description, uint32_t attributes = 1);

// These look on the pages in use, and end the test when there is no such thing.
SETUP_CONTROL_RECORD& ControlNamed(std::string_view prompt);
SETUP_PAGE_RECORD& PageTitled(std::string_view title);
uint32_t VariableNamed(std::u16string_view name);

// The first eight bytes of the question's current value.
uint64_t ValueOf(std::string_view prompt);
// Changes a question as a widget does, callbacks included, and gives the owner's answer.
EFI_STATUS Change(std::string_view prompt, uint64_t value);

// Takes the place of the message box of the POST-screen services. Each box is recorded as "title: text".
struct MessageBoxes {
    std::vector<std::string> shown;
    uint8_t answer = POST_MSGBOX_FIRST_BUTTON;
};
MessageBoxes& CaptureMessageBoxes();

} // namespace host
