/*
 * Counts ticks for the nodes of a page and refreshes those that come due. A node with a refresh
 * interval of its own is a live reading, renewed by redrawing or through its driver's callback;
 * the rest follow the interval in their control record and are read again from storage. Both entry
 * points collect nodes first, restart each countdown before refreshing, and refresh afterwards.
 */
#include "frontend/binding/refresh_countdowns.h"

#include "forms/controls/callbacks.h"
#include "forms/controls/control_values.h"
#include "forms/ifr/ifr_fields.h"
#include "frontend/advanced/form_ids.h"
#include "frontend/binding/page_lookup.h"
#include "frontend/binding/question_values.h"
#include "frontend/nodes/node_refresh.h"
#include "frontend/nodes/ui_node.h"
#include "frontend/run/pointer_binding.h"
#include "gui/widgets/refresh_gate.h"

namespace {

constexpr uint8_t LIVE_READING_TICKS = 3;
// Intervals in control records count in finer ticks than the calls of CheckRefreshCountdowns.
// These divisors convert them, one for date and time and one for the rest.
constexpr uint8_t ENGINE_TICKS_PER_CLOCK_REFRESH = 5;
constexpr uint8_t ENGINE_TICKS_PER_REFRESH = 10;

// An ACTION under a condition that compares with this value refreshes the text of the row above it.
constexpr uint16_t REFRESHES_PREVIOUS_ROW = 11;

bool IsOnMonitorForm(const SETUP_CONTROL_RECORD& control) {
    const SETUP_PAGE_RECORD* page = FindUsedPage(control.PageId);
    return page != nullptr && page->FormId == FORM_ID_MONITOR;
}

// An interval of 25 becomes 5 for a clock and 2 for other controls, while an action keeps 25. An
// interval of 4 would divide to 0, which means no refresh at all, so the result is raised to 1.
uint8_t FormRefreshTicks(const SETUP_CONTROL_RECORD& control) {
    const uint8_t interval = (control.Flags & CONTROL_REFRESH_TICKS) >> CONTROL_REFRESH_TICKS_SHIFT;
    if (interval == 0 || control.Type == CONTROL_TYPE_ACTION) {
        return interval;
    }
    const bool isClock = control.Type == CONTROL_TYPE_DATE || control.Type == CONTROL_TYPE_TIME;
    return std::max(1, interval / (isClock ? ENGINE_TICKS_PER_CLOCK_REFRESH : ENGINE_TICKS_PER_REFRESH));
}

void RefreshPreviousRow(const UI_NODE& row, const SETUP_CONTROL_RECORD& action) {
    if (WantsCallback(action)) {
        InvokeCallbackWithPromptId(action, action.QuestionId);
    }
    // Starts at 1 because the first row has none above it. The row is found by its address among
    // its siblings.
    for (size_t i = 1; row.Parent != nullptr && i < row.Parent->Children.size(); ++i) {
        if (row.Parent->Children[i].get() == &row) {
            RefreshNodeValues(row.Parent->Children[i - 1].get());
        }
    }
}

// The board's driver rewrites the texts of its sensor rows in their callbacks.
bool RefreshLiveReading(UI_NODE& node) {
    // A reading skipped here is not lost: its countdown has already been restarted, so it is tried
    // again after the next interval.
    if (IsPointerBusy()) {
        return false;
    }
    // A readout has no callback to run. Marking its value dirty is enough.
    if (node.ContentType == CONTENT_READOUT) {
        node.Raise(NODE_DIRTY_VALUE);
        return true;
    }
    SaveValueBeforeCallback(nullptr);
    TellDriverOfChange(*node.Control);
    RefreshStatementRow(*node.Parent, PromptRefresh::Include);
    return true;
}

bool RefreshFromStorage(UI_NODE& node) {
    const SETUP_CONTROL_RECORD& control = *node.Control;
    if (control.Type == CONTROL_TYPE_ACTION) {
        if (FindSuppressCompareValue(control.Condition, control.Opcode) == REFRESHES_PREVIOUS_ROW) {
            RefreshPreviousRow(*node.Parent, control);
        }
        RefreshStatementRow(*node.Parent, PromptRefresh::Include);
        return true;
    }
    // A text has no stored value to read again, so it goes straight to the refresh of its row. If
    // reading fails for another control, the row keeps what it shows.
    if (control.Type != CONTROL_TYPE_TEXT && EFI_ERROR(RefreshControlFromStorage(control))) {
        return false;
    }
    RefreshStatementRow(*node.Parent, PromptRefresh::Skip);
    return true;
}

} // namespace

// The node's control must be set. An interval once given to a node stays and takes precedence at
// later restarts. A sensor row gets one only if its record has no interval, and a countdown that
// ends up 0 never comes due.
void StartRefreshCountdown(UI_NODE& node) {
    const SETUP_CONTROL_RECORD& control = *node.Control;
    const bool isSensorRow = FormRefreshTicks(control) == 0 && control.Type == CONTROL_TYPE_ONE_OF &&
                             WantsCallback(control) && IsOnMonitorForm(control);
    if (node.ContentType == CONTENT_READOUT || isSensorRow) {
        node.RefreshInterval = LIVE_READING_TICKS;
    }
    node.RefreshCountdown = node.RefreshInterval != 0 ? node.RefreshInterval : FormRefreshTicks(control);
}

bool CheckRefreshCountdowns(UI_NODE& page) {
    if (!gGuiRefreshAllowed) {
        return false;
    }
    // A driver's callback may rebuild the page, so the nodes that are due are collected first.
    std::vector<UI_NODE*> due;
    ForEachNode(page, [&due](UI_NODE& node) {
        // Testing for 0 first keeps resting nodes from wrapping round to 255. A countdown of 3
        // comes due on the third call.
        if (node.RefreshCountdown != 0 && --node.RefreshCountdown == 0) {
            StartRefreshCountdown(node);
            due.push_back(&node);
        }
    });

    bool changed = false;
    for (UI_NODE* node : due) {
        // The operator does not short-circuit, so every due node is refreshed even after one has
        // reported a change.
        changed |= node->RefreshInterval != 0 ? RefreshLiveReading(*node) : RefreshFromStorage(*node);
    }
    return changed;
}

// Refreshes live readings at once, without waiting for their countdowns. Restarting these puts the
// next timed refresh a full interval away.
void RefreshLiveReadings(UI_NODE& page) {
    if (page.Dormant) {
        return;
    }
    // A driver's callback may rebuild the page, so the nodes are collected first.
    std::vector<UI_NODE*> readings;
    ForEachNode(page, [&readings](UI_NODE& node) {
        if (node.RefreshInterval != 0 && node.Control != nullptr) {
            readings.push_back(&node);
        }
    });
    for (UI_NODE* node : readings) {
        StartRefreshCountdown(*node);
        RefreshLiveReading(*node);
    }
}
