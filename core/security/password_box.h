// The text-mode box in which the boot, setup and drive passwords are typed. The POST-screen override may replace each
// of its three parts.
#pragma once

#include <span>

#include "core/text/text_screen.h"

// The first cell of the box's entry field.
struct FieldPosition {
    size_t column = 0;
    size_t row = 0;
};

// What follows a message: nothing, Enter (after which it is erased), or the next key, with a hint below the message
// that asks for the password again. That key, unless it is Enter, is the first of the next entry.
enum class AfterMessage { GoOn, WaitForEnter, UntilTypedAgain };

// Clears the screen and draws a box with `width` columns inside. INVALID_STRING_ID gives it no title.
FieldPosition DrawPasswordBox(EFI_STRING_ID titleId, size_t width);

// A message that was waited on is erased again; one shown until the password is typed again is overwritten by the
// field.
void ShowPasswordMessage(size_t width, EFI_STRING_ID textId, FieldPosition position, AfterMessage after);

// Reads up to one character less than the buffer holds, and shows a star for each. EFI_ABORTED, with an empty text,
// after Esc.
EFI_STATUS ReadPasswordText(std::span<char16_t> buffer, FieldPosition position);

// Gives the live text screen its contents back at the end of a prompt. They are shown by the next flush of their rows.
class ScopedScreenContents {
public:
    ScopedScreenContents() : m_saved(SaveScreen()) {}
    ~ScopedScreenContents();

private:
    PoolPtr<SCREEN_BUFFER> m_saved;
};
