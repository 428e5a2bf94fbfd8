/*
 * Takes the simple mode through its life: builds it, shows it, and hands over its choices when the
 * user leaves. InitSimpleMode has to come first, for without a tree SwitchToSimpleMode does
 * nothing. Switching to the mode refills the panels and then starts the monitor and the rings;
 * leaving it stops the fans and the rings, commits the choices and shows the advanced mode.
 */
#include "frontend/simple/simple_mode.h"

#include "frontend/advanced/advanced_mode.h"
#include "frontend/advanced/navigation.h"
#include "frontend/binding/pending_boot_order.h"
#include "frontend/dialogs/boot_menu_popup.h"
#include "frontend/fan/fan_control.h"
#include "frontend/nodes/node_refresh.h"
#include "frontend/nodes/screens.h"
#include "frontend/simple/simple_layout.h"
#include "frontend/simple/simple_panels.h"
#include "gui/widgets/rotating_image.h"

UI_NODE* gSimpleModeTree = nullptr;

using namespace simple;

namespace {

constexpr uint64_t RING_FRAMES = 28;

void SimpleAnimationStep(uint64_t step) {
    // The remainder wraps the steps: step 30 shows frame 2, counted from 0.
    Node(OUTER_RING).WidgetAs<CRotatingImage>()->SetStillPicture(PICTURE_SEQUENCE_A_FRAMES + step % RING_FRAMES);
    Node(INNER_RING).WidgetAs<CRotatingImage>()->SetStillPicture(PICTURE_SEQUENCE_B_FRAMES + step % RING_FRAMES);
}

// The outer ring keeps the time for both.
void SpinRings(Spinning spinning) {
    if (auto* ring = Node(OUTER_RING).WidgetAs<CRotatingImage>()) {
        ring->SetMode(ROTATION_MODE_62_MS);
        ring->SetTickFunction(SimpleAnimationStep);
        ring->SetRunning(spinning == Spinning::Start);
        // Runs for a stop as well, so that resting rings show their first frames.
        SimpleAnimationStep(0);
    }
}

void ShowWorkingValues(ProfileSource memoryProfile) {
    BuildBootPriorityList();
    UpdateMemoryProfileRow(memoryProfile);
    ReadTuningProfileChoice();
    RefreshNodeValues(gSimpleModeTree);
    SwitchToPage(gSimpleModeTree);

    InitFanControl();
    RefreshSimpleFanGraph();
    ShowTuningProfile();
}

} // namespace

void InitSimpleMode() {
    gPendingBootOrder.clear();
    BuildSimpleModeTree();
    InitInformation();
    InitTuningPanel();
}

void SwitchToSimpleMode() {
    if (gSimpleModeTree != nullptr) {
        ShowWorkingValues(ProfileSource::Provider);
        StartMonitor();
        SpinRings(Spinning::Start);
    }
}

void SwitchToAdvancedMode() {
    UpdateFanSpinning(Spinning::Stop);
    SpinRings(Spinning::Stop);
    // The choices go into the working values before the form page is loaded again, so that it can
    // show them.
    CommitSimpleModeChoices();
    SwitchToPage(gAdvancedModeTree, gAdvancedFocusInfo);
    ReloadFormPage();
}

void BootMenuHotKey() {
    if (gSimpleModeTree != nullptr && gShownTree == gSimpleModeTree) {
        ShowBootMenuPopup();
    }
}

void CommitSimpleModeChoices() {
    CommitTuningProfile();
    CommitSimpleBootOrder();
}

void ShowDefaultsInSimpleMode() {
    // Cleared before the list is rebuilt, or the dropped order could appear in it again.
    gPendingBootOrder.clear();
    ShowWorkingValues(ProfileSource::Defaults);
}
