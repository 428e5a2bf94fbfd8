#pragma once

// Handlers of HOOK_SHOW_BOOT_LOGO: the logo with its badges, and the setup-key hint for very large screens.
void ShowBootLogo();
void ShowBootLogoUhd();

// The screen that POST shows without quiet boot: a small logo with the messages below it.
void DrawPostTextScreen();

// Wipes the graphics, withdraws the boot logo from the operating system and draws the POST text screen.
void ReplaceLogoWithTextScreen();
