// The text-mode boxes behind the box members of the POST-screen services.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/protocols/post_boxes.h"
#include "platform/uefi/types.h"

// Waits for a button. `result` is optional.
EFI_STATUS TextMessageBox(const char16_t* title, const char16_t* text, uint8_t type, uint8_t* result);

// Waits for a button, which goes to `result`, or for one of `keys`, which goes to `key`; both are optional.
// A box without buttons and without a key list ends on any key.
EFI_STATUS TextMessageBoxEx(const char16_t* title, const char16_t* text, const char16_t* footer, uint32_t category,
                            uint8_t type, const EFI_STRING_ID* buttonIds, uint16_t buttonCount,
                            const POST_KEY_ENTRY* keys, uint16_t keyCount, uint8_t* result, POST_KEY_ENTRY* key);

// Creates, updates or closes the box in `*handle`. An update reports a key that arrives within 50 ms.
EFI_STATUS TextProgressBox(uint8_t command, const char16_t* title, const char16_t* text, const char16_t* footer,
                           size_t percent, void** handle, POST_KEY_ENTRY* key);

// Edits the items' texts. EFI_ABORTED, with the texts unchanged, when the user cancels.
EFI_STATUS TextInputBox(EFI_HII_HANDLE strings, EFI_STRING_ID titleId, POST_INPUT_ITEM* items, uint16_t count,
                        POST_INPUT_VALIDATOR validator);

// Shows a box without buttons and returns. It goes after that many seconds (0: never) or when the next one comes.
// `timer`, which is optional, receives the event that closes it.
EFI_STATUS TextInfoBox(const char16_t* title, const char16_t* text, size_t seconds, EFI_EVENT* timer);

// Removes the information box, if there is one, and closes its timer.
void CloseTextInfoBox();
