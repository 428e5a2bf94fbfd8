#pragma once

// The firmware's pointer device, as the source of the GUI's pointer reports.

#include "core/logo/graphics_screen.h"

// Starts the device on a screen of this size and hands it to the application. EFI_NOT_FOUND when there is none.
EFI_STATUS AttachPointer(ScreenSize screen);
void DetachPointer();

// For the time that another program has the screen.
void SuspendPointer();
void ResumePointer();

void SetPointerVisible(bool visible);

// True while the user is working the pointer. Live readings wait meanwhile, so that it moves smoothly.
bool IsPointerBusy();
