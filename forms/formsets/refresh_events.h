#pragma once

// A driver signals the event group of a question's REFRESH_ID to have that question read anew.

#include "platform/uefi/types.h"

struct SETUP_CONTROL_RECORD;

// The record must stay in place until its event is closed.
EFI_STATUS CreateRefreshIdEvent(SETUP_CONTROL_RECORD& control);
void CloseRefreshEventsOfFormset(EFI_HII_HANDLE handle);
void CloseRefreshEvents();
