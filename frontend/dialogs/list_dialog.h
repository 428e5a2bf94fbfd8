#pragma once

// The form that the change review, the history and the boot menu share: a heading, a list and buttons on a band.

#include "frontend/nodes/item_data.h"

struct ListDialog {
    EFI_STRING_ID Title = 0;
    EFI_STRING_ID Hint = 0;
    std::vector<std::u16string> Rows{};
    ItemHandler OnRow{}; // gets the index of the chosen row, and LIST_REQUEST_FILL, which it may ignore
    ItemHandler OnOk{};  // with it there is an Ok button, which has the focus
};

// Shows the dialog as a page and returns at once. Cancel and Esc lead back to the current page.
void ShowListDialog(ListDialog dialog);
