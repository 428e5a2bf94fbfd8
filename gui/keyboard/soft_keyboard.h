// Hosts the board's on-screen keyboard in a window of the desktop. Without such a keyboard all of this does nothing.
#pragma once

#include "platform/uefi/types.h"

class CView;

// What the field that asks for the keyboard takes.
enum class SoftKeyboardKind { Unspecified, Decimal, Hexadecimal, Text };

// Locates and starts the keyboard and makes its window, unless that has been done.
EFI_STATUS EnsureSoftKeyboard();

// The user's switch. A keyboard that was switched on stays when a field is done with it.
EFI_STATUS ToggleSoftKeyboard();

// For the time that a field is being edited.
EFI_STATUS ShowSoftKeyboard(SoftKeyboardKind kind);
void HideSoftKeyboard();

bool IsSoftKeyboardShown();

// The view of the keyboard's window; null until it has been made.
CView* GetSoftKeyboardView();

// Call on every pointer read. While the answer is true the keyboard has the pointer, and the buttons are not the GUI's.
bool IsPointInSoftKeyboard(int32_t x, int32_t y);

// Hides and stops the keyboard, removes its window and forgets the protocol.
void CloseSoftKeyboard();
