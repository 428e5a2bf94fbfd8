// The text-mode box in which the boot, setup and drive passwords are typed. The POST-screen override may replace each
// of its three parts.
#pragma once

#include <optional>
#include <span>

#include "core/security/secret.h"
#include "core/text/text_screen.h"
#include "platform/protocols/key_code_input.h"

// The first cell of the box's entry field.
struct FieldPosition {
    size_t column = 0;
    size_t row = 0;
};

// What follows a message: nothing, or Enter, after which it is erased.
enum class AfterMessage { GoOn, WaitForEnter };

// A key typed after a wrong password, with which the next entry begins. It is held like the typed text: by the prompt,
// and wiped when the prompt ends.
using KeptKey = Secret<std::optional<KEY_CODE_RECORD>>;

// Clears the screen and draws a box with `width` columns inside. INVALID_STRING_ID gives it no title.
FieldPosition DrawPasswordBox(EFI_STRING_ID titleId, size_t width);

// A message that was waited on is erased again.
void ShowPasswordMessage(size_t width, EFI_STRING_ID textId, FieldPosition position, AfterMessage after);

// Shows the message, with a hint below it that asks for the password again, until a key is pressed, and then erases
// both. Enter and Esc only close it; any other key is kept in `next`, to begin the next entry.
void ShowPasswordMessageUntilTypedAgain(size_t width, EFI_STRING_ID textId, FieldPosition position, KeptKey& next);

// Reads up to one character less than the buffer holds, and shows a star for each; a key in `first` is taken before
// the keyboard is read. EFI_ABORTED, with an empty text, after Esc.
EFI_STATUS ReadPasswordText(std::span<char16_t> buffer, FieldPosition position, KeptKey& first);

// Gives the live text screen its contents back at the end of a prompt. They are shown by the next flush of their rows.
class ScopedScreenContents {
public:
    ScopedScreenContents() : m_saved(SaveScreen()) {}
    ~ScopedScreenContents();

private:
    PoolPtr<SCREEN_BUFFER> m_saved;
};
