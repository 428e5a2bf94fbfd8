#pragma once

// Lists the enabled boot-menu entries and boots the chosen one, or says that there is none.
void ShowBootMenuPopup();
