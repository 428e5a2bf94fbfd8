// What the special controls do when they are activated.
#pragma once

struct SETUP_CONTROL_RECORD;

// True when nothing more must happen: the control has booted, launched or opened a dialog. False for an ordinary
// control, and for one that has only prepared the page that it leads to.
bool HandleSpecialControl(SETUP_CONTROL_RECORD& control);
