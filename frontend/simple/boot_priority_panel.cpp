// The list in which the user drags the boot options into their order.

#include "core/boot/boot_options.h"
#include "frontend/binding/pending_boot_order.h"
#include "frontend/nodes/node_widgets.h"
#include "frontend/nodes/screens.h"
#include "frontend/simple/simple_layout.h"
#include "frontend/simple/simple_panels.h"
#include "frontend/start/boot_rows.h"
#include "gui/containers/reorder_list.h"

namespace simple {
namespace {

constexpr BootRowKeys ROW_KEYS = {.floppy = 47227, .hardDisk = 47228, .cdRom = 47229, .usb = 47231};

} // namespace

// Empties the list and fills it again in the current boot order. A number whose option is not
// found, or is hidden, gets no row, so the list can be shorter than the order, and a row's
// position need not be its place there.
void BuildBootPriorityList() {
    UI_NODE& list = Node(BOOT_LIST);
    RemoveChildNodes(list);
    for (const uint16_t number : CurrentBootOrder()) {
        const BOOT_OPTION_ENTRY* option = FindBootOption(number);
        if (option != nullptr && !option->IsHidden()) {
            AppendBootOptionRow(list, number, ROW_KEYS, BOOT_LIST_WIDTH);
        }
    }
    // The list itself stays, with the size that "Switch all" has given it.
    list.Raise(NODE_DIRTY_REFRESH);
    if (auto* widget = list.WidgetAs<CReorderList>()) {
        widget->ResetScroll();
    }
}

void RememberFocusAction(const NodeEvent& event) {
    gCurrentFocusInfo = &event.node;
}

void SwitchAllAction() {
    UI_NODE& tuning = Node(TUNING_PAGE);
    // The tuning page's own state tells which way to switch: while it is shown, a press hides it
    // and enlarges the boot page, and the next press undoes both.
    const bool enlarge = tuning.State == WIDGET_STATE_NORMAL;
    tuning.State = enlarge ? WIDGET_STATE_HIDDEN : WIDGET_STATE_NORMAL;
    UpdateNodeState(tuning);

    const BootPageGeometry& place = enlarge ? BOOT_PAGE_ENLARGED : BOOT_PAGE_NORMAL;
    // Both geometries end at 541 (230 + 311 and 0 + 541), so only the page's upper edge moves.
    Node(BOOT_PAGE).View->SetY(ScaleY(place.y));
    Node(BOOT_PAGE).View->SetHeight(ScaleY(place.height));
    Node(BOOT_LIST).View->SetHeight(ScaleY(place.listHeight));
    Node(BOOT_LIST).WidgetAs<CReorderList>()->ResetScroll();
}

} // namespace simple
