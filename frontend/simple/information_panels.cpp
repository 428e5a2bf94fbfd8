// What the simple mode tells about the board: its parts, its sensors and its fans.

#include "frontend/board_info/board_info.h"
#include "frontend/fan/fan_control.h"
#include "frontend/fan/fan_units.h"
#include "frontend/simple/simple_layout.h"
#include "frontend/simple/simple_mode.h"
#include "frontend/simple/simple_panels.h"
#include "frontend/texts.h"
#include "frontend/theme.h"
#include "gui/widgets/line_graph.h"
#include "gui/widgets/rotating_image.h"
#include "resources/strings/simple_mode.h"

namespace simple {
namespace {

// One reading of the board and the strings of its labels. For a fan the row's position is also the
// index into MonitorState::fanSpeeds, so a new fan row must come before the voltage.
struct MonitorRow {
    BOARD_INFO_INDEX info;
    EFI_STRING_ID title;
    EFI_STRING_ID value;
};

// The fans come first.
constexpr MonitorRow MONITOR_ROWS[] = {
    {BOARD_INFO_CPU_FAN, STRING_CPU_FAN, STRING_CPU_FAN_VALUE},
    {BOARD_INFO_CHASSIS1_FAN, STRING_CHASSIS1_FAN, STRING_CHASSIS1_FAN_VALUE},
    {BOARD_INFO_CHASSIS2_FAN, STRING_CHASSIS2_FAN, STRING_CHASSIS2_FAN_VALUE},
    {BOARD_INFO_CORE_VOLTAGE, STRING_CORE_VOLTAGE, STRING_CORE_VOLTAGE_VALUE},
    {BOARD_INFO_BOARD_TEMPERATURE, STRING_BOARD_TEMPERATURE, STRING_BOARD_TEMPERATURE_VALUE},
};

// One row is read at each tick, so a round takes a second.
constexpr uint32_t MONITOR_TIMER_TICKS = 2;
constexpr int64_t FAST_FAN_SPEED = 1000;

constexpr EFI_STRING_ID LineId(EFI_STRING_ID first, size_t line) {
    return first + 2 * line;
}
// The last slot and the last port must still have a string within their own block, or a line would
// overwrite the text of some other label.
static_assert(LineId(STRING_DIMM_LINE_1, gBoardInfoProvider.DimmSlotCount - 1) <= STRING_DIMM_LINE_8);
static_assert(LineId(STRING_PORT_LINE_1, gBoardInfoProvider.StoragePortCount - 1) <= STRING_PORT_LINE_12);

// These four names recur for each fan, so they are looked up from that fan's own node.
constexpr NodeName FAN{45135, 47179};
constexpr NodeName FAN_PICTURE{45136, 47180};
constexpr NodeName FAN_NAME{45137, 47181};
constexpr NodeName FAN_SPEED{45138, 47182};

// clang-format off
constexpr LAYOUT_NODE_RECORD LINE = {
    .Widget = WIDGET_TYPE_TEXT_LABEL,
    .Style = {theme::LABEL, Size(308, 20), {PROP_FONT_SIZE, 13}, {PROP_TEXT_VALIGN, ALIGN_START}}};

constexpr LAYOUT_NODE_RECORD FAN_LAYOUT[] = {
    {.Name = FAN, .Style = {Size(108, 108)}},
    {.Name = FAN_PICTURE, .Parent = FAN, .Widget = WIDGET_TYPE_ROTATING_IMAGE, .Style = {Box(22, 0, 64, 64)}},
    {.Name = FAN_NAME, .Parent = FAN, .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Style = {theme::CAPTION, Box(0, 69, 108, 16), {PROP_TEXT_ALIGN, ALIGN_CENTER}}},
    {.Name = FAN_SPEED, .Parent = FAN, .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Style = {theme::LABEL, Box(0, 86, 108, 22), {PROP_FONT_SIZE, 16}, {PROP_TEXT_ALIGN, ALIGN_CENTER}}},
};
// clang-format on

struct MonitorState {
    size_t position = 0;
    // Keeps a second visit to the simple mode from levelling the graph and starting its timer
    // again.
    bool started = false;
    int64_t fanSpeeds[gBoardInfoProvider.FanCount] = {};
};

MonitorState gMonitor;

// A reading without text leaves the label as it was.
void ShowInfo(EFI_STRING_ID label, BOARD_INFO_INDEX info, EFI_STRING_ID prefix = 0) {
    if (const std::optional<std::u16string> text = GetBoardInfoText(info)) {
        SetLabelText(label, EngineText(prefix) + *text);
    }
}

// These two start with a word of the language that is shown.
void ShowClockLines() {
    ShowInfo(STRING_SPEED_LINE, BOARD_INFO_CPU_FREQUENCY, STRING_SPEED_PREFIX);
    ShowInfo(STRING_MEMORY_LINE, BOARD_INFO_MEMORY_SUMMARY, STRING_MEMORY_PREFIX);
}

// The node gets its id before the text is set, because SetLabelText finds the labels to update by
// that id. An empty text still leaves a line in the list.
void AppendLine(NodeName list, EFI_STRING_ID id, const std::u16string& text) {
    AppendChildNode(Node(list), BuildLayoutNode(LINE)).Item.TextId = id;
    if (!text.empty()) {
        SetLabelText(id, text);
    }
}

void AppendFan(const MonitorRow& row) {
    UI_NODE& fan = AppendChildNode(Node(FAN_LIST), BuildLayoutTree(FAN_LAYOUT));
    NodeNamed(fan, FAN_NAME).Item.TextId = row.title;
    NodeNamed(fan, FAN_SPEED).Item.TextId = row.value;
}

// Only a fan row passes a place for its speed; for the others the pointer is null.
void ReadMonitorRow(size_t position) {
    int64_t* speed = position < gBoardInfoProvider.FanCount ? &gMonitor.fanSpeeds[position] : nullptr;
    if (const std::optional<std::u16string> text = GetBoardInfoText(MONITOR_ROWS[position].info, speed)) {
        SetLabelText(MONITOR_ROWS[position].value, *text);
    }
}

// The clamp comes before the narrowing to 16 bits: -1 becomes 0 and not 65535, and 130 becomes
// 100.
uint16_t TemperatureSample() {
    return std::clamp<int64_t>(GetHwMonitorValue(HW_MONITOR_CPU_TEMPERATURE), 0, TEMPERATURE_FULL_SCALE);
}

CLineGraph& TemperatureGraph() {
    return *Node(TEMPERATURE_GRAPH).WidgetAs<CLineGraph>();
}

void FinishMonitorRound() {
    UpdateFanSpinning(Spinning::Start);
    TemperatureGraph().AppendSample(TemperatureSample());
    ShowInfo(STRING_CPU_TEMPERATURE_VALUE, BOARD_INFO_CPU_TEMPERATURE);
    ShowClockLines();
}

// A fan at speed 0 stands still even when spinning is asked for; 999 gets the slow mode and 1000
// the fast one. Because this runs again after each round, SetRunning is called only when the state
// really changes.
void SpinFan(CRotatingImage& picture, int64_t speed, Spinning spinning) {
    const bool turns = speed != 0 && spinning == Spinning::Start;
    picture.SetStillPicture(speed == 0 ? PICTURE_FAN_STOPPED : 0);
    picture.SetMode(speed < FAST_FAN_SPEED ? ROTATION_MODE_SLOW_FAN : ROTATION_MODE_FAST_FAN);
    if (turns != picture.IsRunning()) {
        picture.SetRunning(turns);
    }
}

} // namespace

// Needs a newly built tree, since it appends nodes: run twice on one tree, it would double the
// lines and the fans. Clearing gMonitor lets StartMonitor set up the new graph.
void InitInformation() {
    gMonitor = {};
    ShowInfo(STRING_BOARD_LINE, BOARD_INFO_BOARD_NAME);
    ShowInfo(STRING_CPU_NAME_LINE, BOARD_INFO_CPU_NAME);
    ShowClockLines();
    for (uint8_t slot = 0; slot < gBoardInfoProvider.DimmSlotCount; ++slot) {
        AppendLine(DIMM_LINES, LineId(STRING_DIMM_LINE_1, slot), GetDimmSlotText(slot));
    }
    for (size_t port = 0; port < gBoardInfoProvider.StoragePortCount; ++port) {
        AppendLine(PORT_LINES, LineId(STRING_PORT_LINE_1, port), GetStoragePortEntry(port));
    }
    for (const MonitorRow& row : std::span(MONITOR_ROWS).first(gBoardInfoProvider.FanCount)) {
        AppendFan(row);
    }
}

// Reads the rows at once, so that the screen need not wait for a full round of ticks.
// gMonitor.position is left alone, so the timer goes on from the row it had reached.
void StartMonitor() {
    if (!std::exchange(gMonitor.started, true)) {
        // The history starts level, and not with a climb from 0 degrees.
        CLineGraph& graph = TemperatureGraph();
        const uint16_t sample = TemperatureSample();
        for (size_t i = graph.GetSamples().size(); i > 0; --i) {
            graph.AppendSample(sample);
        }
        graph.StartTimer(MONITOR_TIMER_TICKS);
    }
    for (size_t position = 0; position < std::size(MONITOR_ROWS); ++position) {
        ReadMonitorRow(position);
    }
    FinishMonitorRound();
}

// The handler of the temperature graph's node. With five rows, the tick that reads row 4 brings
// the position back to 0 and closes the round, so the graph gains one sample for five rows read.
void RefreshSimpleMonitor() {
    ReadMonitorRow(gMonitor.position);
    gMonitor.position = (gMonitor.position + 1) % std::size(MONITOR_ROWS);
    if (gMonitor.position == 0) {
        FinishMonitorRound();
    }
}

void UpdateFanSpinning(Spinning spinning) {
    const std::vector<NodePtr>& fans = Node(FAN_LIST).Children;
    // Child i belongs to fanSpeeds[i], because InitInformation appends the fans in the order of
    // MONITOR_ROWS.
    for (size_t i = 0; i < fans.size(); ++i) {
        if (auto* picture = NodeNamed(*fans[i], FAN_PICTURE).WidgetAs<CRotatingImage>()) {
            SpinFan(*picture, gMonitor.fanSpeeds[i], spinning);
        }
    }
}

} // namespace simple

void RefreshSimpleFanGraph() {
    using namespace simple;
    // Node() needs a tree, so the null test has to come first.
    if (auto* graph = gSimpleModeTree != nullptr ? Node(FAN_GRAPH).WidgetAs<CLineGraph>() : nullptr) {
        graph->SetProfile(
            RecordToPixels(CurrentFanRecord(FAN_ID_CPU), ScaleX(FAN_CURVE_WIDTH), ScaleY(FAN_CURVE_HEIGHT)));
    }
}
