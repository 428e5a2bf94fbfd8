/*
 * Opening the page rebuilds the fan records, builds a fresh node tree and loads each fan's record,
 * in pixels, into an editor widget of its own. The handlers change the settings and points held in
 * the shown fan's editor, bring the controls into line with them, and pass the result, turned back
 * into degrees and duties, to ApplyFanSettings. gShownFan decides which editor Editor() and
 * Edited() mean, so it has to be right before any helper runs. An edit that waits for Apply lives
 * in its editor and outlasts a look at another fan.
 */
#include "frontend/fan/fan_page.h"

#include "frontend/advanced/advanced_mode.h"
#include "frontend/dialogs/tooltips.h"
#include "frontend/fan/fan_control.h"
#include "frontend/fan/fan_page_layout.h"
#include "frontend/fan/fan_units.h"
#include "frontend/nodes/node_refresh.h"
#include "frontend/nodes/node_widgets.h"
#include "frontend/nodes/screens.h"
#include "frontend/simple/simple_mode.h"
#include "gui/app/application.h"
#include "gui/widgets/fan_curve_editor.h"
#include "gui/widgets/image_check_box.h"
#include "platform/protocol.h"
#include "platform/protocols/fan_hardware.h"

// Null until the page is first opened. Leaving the page keeps the tree; the next Open frees it.
UI_NODE* gFanPageTree = nullptr;

namespace fan_page {
namespace {

// The switch's left half is "on".
constexpr uint16_t SWITCH_PWM = 1;
constexpr uint16_t SWITCH_DC = 0;

// The place in FANS of the fan on show.
size_t gShownFan = 0;

UI_NODE& Node(NodeName name) {
    return NodeNamed(*gFanPageTree, name);
}

UI_NODE& EditorNode(size_t fan) {
    return *Node(CURVE_AREA).Children[fan];
}

// The default argument is evaluated at each call, so a bare Editor() follows gShownFan.
CFanCurveEditor& Editor(size_t fan = gShownFan) {
    return *EditorNode(fan).WidgetAs<CFanCurveEditor>();
}

CFanCurveEditor::Settings& Edited() {
    return Editor().GetSettings();
}

bool IsManual() {
    return Edited().mode == FAN_MODE_MANUAL;
}

// The state is kept in the node, so that it outlasts a refresh of the tree.
void SetState(UI_NODE& node, WidgetState state) {
    node.State = state;
    UpdateNodeState(node);
}

void SetShown(UI_NODE& node, bool shown) {
    SetState(node, shown ? WIDGET_STATE_NORMAL : WIDGET_STATE_HIDDEN);
}

FAN_CURVE FromPixels(const FAN_CURVE& pixels) {
    return PixelsToCurve(pixels, FanCurveWidth(), FanCurveHeight());
}

// The manual points are placed whatever the mode is, so that they are ready when the fan is
// switched to manual.
void LoadEditor(size_t fan, const FAN_PROFILE_RECORD& record) {
    CFanCurveEditor& editor = Editor(fan);
    editor.GetProfile() = RecordToPixels(record, FanCurveWidth(), FanCurveHeight());
    editor.MovePoints(editor.GetProfile().Manual);
    editor.GetSettings().modified = false;
}

// After a change of type or a calibration, the manual curve may lie below the fan's new minimum.
FAN_PROFILE_RECORD WithinLimits(FAN_PROFILE_RECORD record) {
    // Raising values to a floor cannot put them out of order. With a minimum duty of 77, duties of
    // 51, 102 and 204 become 77, 102 and 204. The record is a copy, so the fan's own one keeps its
    // values.
    for (uint32_t& temperature : record.Manual.Temperature)
        temperature = std::max(temperature, record.ManualFirstTemperature);
    for (uint32_t& duty : record.Manual.Duty)
        duty = std::max(duty, record.MinimumDuty);
    // The last point is fixed at full duty, whatever the record held.
    record.Manual.Duty.back() = FAN_FULL_DUTY;
    return record;
}

// The first and the last point are left out and stay hidden, as BuildEditor made them. A child's
// index in the editor node is the point's index in the curve.
void SetPointStates(size_t fan, WidgetState stateInManual) {
    const bool manual = Editor(fan).GetSettings().mode == FAN_MODE_MANUAL;
    for (const size_t point : {FAN_POINT_LOWER, FAN_POINT_MIDDLE, FAN_POINT_UPPER}) {
        UI_NODE& node = *EditorNode(fan).Children[point];
        SetState(node, manual ? stateInManual : WIDGET_STATE_HIDDEN);
        node.View->SetMouseEnabled(stateInManual == WIDGET_STATE_NORMAL);
    }
}

void SetEditorMode(size_t fan, uint32_t mode) {
    // A damaged setting would leave the chart empty and no mode chosen.
    Editor(fan).SetMode(mode < std::size(MODE_BUTTONS) ? mode : FAN_MODE_STANDARD);
    SetPointStates(fan, WIDGET_STATE_NORMAL);
}

void LoadFan(size_t fan, const FAN_PROFILE_RECORD& record) {
    // This replaces all the settings at once, so the mode has to be set afterwards; SetEditorMode
    // does that and checks it.
    Editor(fan).GetSettings() = {.fanId = FANS[fan].Id, .type = record.Type, .fanStop = record.FanStopEnabled != 0};
    LoadEditor(fan, record);
    SetEditorMode(fan, record.Mode);
}

// Both sides are compared in degrees and duties, so a shift too small to change the setting does
// not count. On a chart 495 pixels wide, 100 and 101 pixels are both 20 degrees.
bool ManualPointsChanged() {
    return FromPixels(Editor().GetProfile().Manual) != FromPixels(Editor().GetPoints());
}

// Every other change is applied as it is made; only a manual edit waits for Apply.
bool HasPendingEdit() {
    const bool fanStopChanged = Edited().fanStop != (Editor().GetProfile().FanStopEnabled != 0);
    return IsManual() && Edited().modified && (ManualPointsChanged() || fanStopChanged);
}

void SetUndoApplyDisabled(bool disabled) {
    for (const NodeName button : {UNDO_BUTTON, APPLY_BUTTON})
        SetState(Node(button), disabled ? WIDGET_STATE_DISABLED : WIDGET_STATE_NORMAL);
}

void ShowPendingEdit() {
    SetUndoApplyDisabled(!HasPendingEdit());
}

void UpdateFanStopControls() {
    const bool available = Editor().GetProfile().FanStopAvailable != 0;
    const WidgetState state = !available   ? WIDGET_STATE_HIDDEN
                              : IsManual() ? WIDGET_STATE_NORMAL
                                           : WIDGET_STATE_DISABLED;
    Node(FAN_STOP_BOX).WidgetAs<CImageCheckBox>()->SetChecked(Edited().fanStop);
    SetState(Node(FAN_STOP_BOX), state);
    SetState(Node(FAN_STOP_LABEL), state);
}

void ShowFanTypeSwitch() {
    const bool shown = Edited().type != FAN_TYPE_FIXED;
    UI_NODE& typeSwitch = Node(TYPE_SWITCH);
    // A fan of fixed type gets SWITCH_DC here too, which does not show because the switch is
    // hidden below.
    typeSwitch.Item.Number = Edited().type == FAN_TYPE_PWM ? SWITCH_PWM : SWITCH_DC;
    UpdateNodeValueText(typeSwitch);
    SetShown(typeSwitch, shown);
    SetShown(Node(TYPE_PANEL), shown);
}

void ShowMode() {
    const uint32_t mode = Edited().mode;
    for (const NodeName name : MODE_BUTTONS)
        SetNodeSelected(Node(name), Node(name).Item.Number == mode);
    CWidget& slider = *Node(MODE_SLIDER).Widget();
    // The slider pictures must have consecutive numbers in the order of FAN_MODE. SetEditorMode
    // keeps the mode within that range.
    slider.SetImage(GUI_IMAGE_SET_GUID, static_cast<uint16_t>(PICTURE_FAN_MODE_SLIDERS + mode));
    slider.UpdateLook();
    UpdateFanStopControls();
}

void FocusModeButton() {
    CGuiApplication::GetInstance().SetFocus(Node(MODE_BUTTONS[Edited().mode]).View);
}

// The node's State is left alone, so a button that was disabled is still disabled when the dimming
// ends.
void SetDimmed(UI_NODE& node, bool dimmed) {
    node.Widget()->SetLookDisabled(dimmed);
    node.Widget()->UpdateLook();
    node.View->SetMouseEnabled(!dimmed);
}

// While the focus is among the fans, the rest of the page still belongs to the fan chosen before.
void SetFanPageControlsDimmed(bool dimmed) {
    SetShown(Node(CHART), !dimmed);
    SetShown(Node(CHART_DIMMED), dimmed);
    // The points only look grey, as the buttons do, so that Tab from the fans still reaches them and the focus
    // leaving the fans brings their look back.
    SetPointStates(gShownFan, WIDGET_STATE_NORMAL);
    for (const size_t point : {FAN_POINT_LOWER, FAN_POINT_MIDDLE, FAN_POINT_UPPER})
        SetDimmed(*EditorNode(gShownFan).Children[point], dimmed);
    for (const NodeName name : {TYPE_SWITCH, UNDO_BUTTON, APPLY_BUTTON, FAN_STOP_BOX})
        SetDimmed(Node(name), dimmed);
    for (const NodeName name : MODE_BUTTONS)
        SetDimmed(Node(name), dimmed);
    // The label is greyed through its State, not through its look. The state is therefore worked
    // out afresh first, or a label greyed by an earlier call would never turn normal again.
    UpdateFanStopControls();
    if (dimmed && Node(FAN_STOP_LABEL).State == WIDGET_STATE_NORMAL)
        SetState(Node(FAN_STOP_LABEL), WIDGET_STATE_DISABLED);
}

void ShowFan(size_t shown) {
    // Set first, because the helpers below reach the fan through it.
    gShownFan = shown;
    for (size_t fan = 0; fan < FANS.size(); ++fan) {
        SetShown(EditorNode(fan), fan == shown);
        SetNodeSelected(*Node(FAN_SELECTOR).Children[fan], fan == shown);
    }
    ShowFanTypeSwitch();
    ShowMode();
    FocusModeButton();
    SetFanPageControlsDimmed(false);
    ShowPendingEdit();
}

// The points on show are passed in every mode, with the settings as they stand in the editor.
void ApplyCurrentFan() {
    const CFanCurveEditor::Settings& edited = Edited();
    ApplyFanSettings(edited.fanId, edited.mode, FromPixels(Editor().GetPoints()), edited.type, edited.fanStop);
    Editor().GetView().Invalidate();
    RefreshSimpleFanGraph();
}

void FinishEdit() {
    // The focus moves away before Undo and Apply are disabled, since it may be on one of them.
    FocusModeButton();
    SetUndoApplyDisabled(true);
}

void Open() {
    FreeNodeTree(gFanPageTree);
    InitFanControl();
    // The editors' settings live in the widgets, so these must exist before LoadFan fills them.
    CreateNodeTreeWidgets(InstallNodeTree(gFanPageTree, BuildFanPage()));
    gShownFan = 0;
    for (size_t fan = 0; fan < FANS.size(); ++fan)
        LoadFan(fan, CurrentFanRecord(FANS[fan].Id));
    ShowPage(gFanPageTree);
    ShowFan(0);
}

} // namespace

// A click shows the fan; otherwise a focus-in dims the rest of the page and any other event ends
// the dimming. Events from a tree other than gFanPageTree are ignored, as the dimming works on
// that tree alone.
void OnFanSelectorEvent(const NodeEvent& event) {
    if (event.code == WIDGET_EVENT_CLICK) {
        ShowFan(event.node.Item.Number);
    } else if (&event.node.Root() == gFanPageTree) {
        SetFanPageControlsDimmed(event.code == WIDGET_EVENT_FOCUS_IN);
    }
}

void OnFanModeButton(const NodeEvent& event) {
    const uint32_t mode = event.node.Item.Number;
    if (mode == FAN_MODE_MANUAL) {
        // CurrentFanRecord returns the record of the type in force, so the type is selected before
        // the record is read. The points then start from that record, and moves not yet applied
        // are dropped.
        SelectFanType(Edited().fanId, Edited().type);
        const FAN_PROFILE_RECORD record = WithinLimits(CurrentFanRecord(Edited().fanId));
        Editor().MovePoints(CurveToPixels(record.Manual, FanCurveWidth(), FanCurveHeight()));
    }
    SetEditorMode(gShownFan, mode);
    ShowMode();
    ShowPendingEdit();
    ApplyCurrentFan();
}

void OnFanTypeSwitch(const NodeEvent& event) {
    CFanCurveEditor::Settings& edited = Edited();
    edited.type = event.node.Item.Number == SWITCH_PWM ? FAN_TYPE_PWM : FAN_TYPE_DC;
    if (edited.type == FAN_TYPE_DC)
        edited.fanStop = false;
    SelectFanType(edited.fanId, edited.type);
    LoadEditor(gShownFan, WithinLimits(CurrentFanRecord(edited.fanId)));
    UpdateFanStopControls();
    OnFanApply();
}

// Nothing reaches the chip until Apply. Ticking and clearing the box leaves modified set, but
// HasPendingEdit compares the values and finds nothing to apply.
void OnFanStopToggle() {
    Edited().fanStop = !Edited().fanStop;
    Edited().modified = true;
    UpdateFanStopControls();
    ShowPendingEdit();
    Editor().GetView().Invalidate();
}

void OnFanCurveEdited() {
    ShowPendingEdit();
}

void OnFanApply() {
    if (IsManual())
        Editor().SavePoints();
    ApplyCurrentFan();
    FinishEdit();
}

void OnFanUndo() {
    // A pending edit has not been passed to ApplyFanSettings, so taking it back needs no call to
    // it.
    Editor().RestorePoints();
    FinishEdit();
}

void OnOptimizeAll() {
    // The protocol carries no interface: its installation is itself the request. It must come
    // before InitFanControl, which rebuilds the records from the calibration.
    InstallProtocolOnNewHandle<void>(nullptr, FAN_CALIBRATION_REQUEST_PROTOCOL);
    InitFanControl();
    RefreshSimpleFanGraph();
    ShowPage(gFanPageTree);
    for (size_t fan = 0; fan < FANS.size(); ++fan)
        LoadFan(fan, WithinLimits(CurrentFanRecord(FANS[fan].Id)));
    ShowFan(gShownFan);
}

// The page below may show the fans' settings too.
void OnFanPageExit() {
    RefreshNodeValues(gCurrentPageTree);
    ReturnToCurrentPage();
}

} // namespace fan_page

void OpenFanPage(const NodeEvent& event) {
    if (!HandleTooltipEvent(event, STRING_FAN_CONTROL_TOOLTIP))
        fan_page::Open();
}

void FanPageHotKey() {
    // The null test matters because a mode's tree may be null as well and would then compare
    // equal. On the fan page itself the key does nothing, so edits there are not lost.
    if (gShownTree != nullptr && (gShownTree == gSimpleModeTree || gShownTree == gAdvancedModeTree))
        fan_page::Open();
}
