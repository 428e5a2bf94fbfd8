#pragma once

// F12: saves the screen to a USB drive. It is also called while a modal dialog runs.
void CaptureScreenshot();
