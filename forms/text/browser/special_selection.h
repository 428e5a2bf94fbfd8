#pragma once

struct SETUP_CONTROL_RECORD;

// Does what a special control stands for when it is chosen in the text-mode browser. Any other control is ignored.
void HandleSpecialControl(const SETUP_CONTROL_RECORD& control);
