#pragma once

// False while a page transition runs or a drop-down list is open. Periodic refreshes wait meanwhile, because they would
// lay the page out under the user's hands.
inline bool gGuiRefreshAllowed = true;
