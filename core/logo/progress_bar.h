#pragma once

#include "core/logo/graphics_screen.h"

// The bar that other drivers advance under the quiet-boot logo.
struct PROGRESS_BAR_STATE {
    ScreenRect area; // its width is a whole number of steps
    size_t stepWidth = 0;
    size_t position = 0;
    bool logoShown = false;
    bool started = false;
};

// Static storage: there is nothing to allocate at start-up.
extern PROGRESS_BAR_STATE gProgressBar;

void StepProgressBar();
