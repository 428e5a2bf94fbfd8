#pragma once

// Handlers of HOOK_SHOW_BOOT_LOGO: the logo with its badges, and the setup-key hint for very large screens.
void ShowBootLogo();
void ShowBootLogoUhd();

// The screen that POST shows without quiet boot: a small logo with the messages below it.
void DrawPostTextScreen();

// Clears the graphics and tells the operating system that the boot logo is no longer shown.
void WipeBootLogo();
