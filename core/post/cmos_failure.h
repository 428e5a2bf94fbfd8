#pragma once

// Lets the board ask what to do about lost or refused settings, and requests setup when that is the answer.
void HandleCmosFailure();
