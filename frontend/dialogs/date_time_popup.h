#pragma once

// Opens the dialog that sets the real-time clock.
void ShowDateTimePopup();
