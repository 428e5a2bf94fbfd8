#include "frontend/advanced/monitor_panel.h"

#include "core/strings/hii_strings.h"
#include "frontend/board_info/board_info.h"
#include "frontend/nodes/node_refresh.h"
#include "frontend/nodes/node_widgets.h"
#include "frontend/run/pointer_binding.h"
#include "frontend/texts.h"
#include "frontend/theme.h"
#include "resources/strings/advanced_mode.h"

namespace {

struct MonitorItem {
    BOARD_INFO_INDEX reading;
    EFI_STRING_ID title;
    EFI_STRING_ID value;
};

constexpr MonitorItem ITEMS[] = {
    {BOARD_INFO_CPU_FREQUENCY, STRING_MONITOR_CPU_FREQUENCY, STRING_MONITOR_CPU_FREQUENCY_VALUE},
    {BOARD_INFO_CPU_TEMPERATURE, STRING_MONITOR_CPU_TEMPERATURE, STRING_MONITOR_CPU_TEMPERATURE_VALUE},
    {BOARD_INFO_APU_FREQUENCY, STRING_MONITOR_APU_FREQUENCY, STRING_MONITOR_APU_FREQUENCY_VALUE},
    {BOARD_INFO_CPU_RATIO, STRING_MONITOR_RATIO, STRING_MONITOR_RATIO_VALUE},
    {BOARD_INFO_CORE_VOLTAGE, STRING_MONITOR_CORE_VOLTAGE, STRING_MONITOR_CORE_VOLTAGE_VALUE},
    {BOARD_INFO_MEMORY_FREQUENCY, STRING_MONITOR_MEMORY_FREQUENCY, STRING_MONITOR_MEMORY_FREQUENCY_VALUE},
    {BOARD_INFO_MEMORY_VOLTAGE, STRING_MONITOR_MEMORY_VOLTAGE, STRING_MONITOR_MEMORY_VOLTAGE_VALUE},
    {BOARD_INFO_MEMORY_CAPACITY, STRING_MONITOR_MEMORY_CAPACITY, STRING_MONITOR_MEMORY_CAPACITY_VALUE},
    {BOARD_INFO_12V_RAIL, STRING_MONITOR_12V, STRING_MONITOR_12V_VALUE},
    {BOARD_INFO_5V_RAIL, STRING_MONITOR_5V, STRING_MONITOR_5V_VALUE},
    {BOARD_INFO_3V3_RAIL, STRING_MONITOR_3V3, STRING_MONITOR_3V3_VALUE},
};

struct MonitorGroup {
    EFI_STRING_ID heading;
    std::span<const MonitorItem> items;
};

// The board says how many readings of each group it has; the items stand in group order.
constexpr size_t MEMORY_ITEMS = 5;
constexpr size_t VOLTAGE_ITEMS = 8;
static_assert(gBoardInfoProvider.CpuCellCount <= MEMORY_ITEMS &&
              MEMORY_ITEMS + gBoardInfoProvider.MemoryCellCount <= VOLTAGE_ITEMS &&
              VOLTAGE_ITEMS + gBoardInfoProvider.VoltageCellCount <= std::size(ITEMS));

constexpr MonitorGroup GROUPS[] = {
    {STRING_MONITOR_CPU, std::span(ITEMS).subspan(0, gBoardInfoProvider.CpuCellCount)},
    {STRING_MONITOR_MEMORY, std::span(ITEMS).subspan(MEMORY_ITEMS, gBoardInfoProvider.MemoryCellCount)},
    {STRING_MONITOR_VOLTAGE, std::span(ITEMS).subspan(VOLTAGE_ITEMS, gBoardInfoProvider.VoltageCellCount)}};

constexpr int16_t PANEL_WIDTH = 162;
constexpr int16_t CELL_WIDTH = 78;
constexpr int16_t TITLE_HEIGHT = 17;
constexpr int16_t VALUE_HEIGHT = 20;

size_t gMonitorPosition = 0;

void TakeReading(const MonitorItem& item) {
    const std::optional<std::u16string> text = GetBoardInfoText(item.reading);
    // Setting a string rewrites its package in every language, and most readings stand still.
    if (text && *text != EngineText(item.value)) {
        HiiSetStringPrint(gEngineHiiHandle, item.value, u"%s", *text);
    }
}

void AddCell(UI_NODE& rows, const MonitorItem& item, int16_t width) {
    UI_NODE& cell =
        AppendLayoutNode(rows, {.Widget = WIDGET_TYPE_ROW, .Style = {Size(width, TITLE_HEIGHT + VALUE_HEIGHT)}});
    AppendLayoutNode(
        cell,
        {.Widget = WIDGET_TYPE_TEXT_LABEL, .Text = item.title, .Style = {theme::CAPTION, Size(width, TITLE_HEIGHT)}});
    AppendLayoutNode(
        cell,
        {.Widget = WIDGET_TYPE_TEXT_LABEL, .Text = item.value, .Style = {theme::LABEL, Size(width, VALUE_HEIGHT)}});
}

void AddGroup(UI_NODE& rows, const MonitorGroup& group, bool first) {
    if (!first) {
        AppendLayoutNode(
            rows, {.Widget = WIDGET_TYPE_IMAGE, .Style = {Size(PANEL_WIDTH, 1), {PROP_BACK_COLOR, theme::HAIRLINE}}});
    }
    AppendLayoutNode(
        rows, {.Widget = WIDGET_TYPE_TEXT_LABEL,
               .Text = group.heading,
               .Style = {theme::LABEL, Size(PANEL_WIDTH, 20), {PROP_FONT_SIZE, 15}, {PROP_TEXT_COLOR, theme::ACCENT}}});
    for (const MonitorItem& item : group.items) {
        const bool standsAlone = group.items.size() % 2 != 0 && &item == &group.items.back();
        AddCell(rows, item, standsAlone ? 2 * CELL_WIDTH : CELL_WIDTH);
        TakeReading(item);
    }
}

} // namespace

void BuildMonitorPanel(UI_NODE& rows) {
    gMonitorPosition = 0;
    bool first = true;
    for (const MonitorGroup& group : GROUPS) {
        if (!group.items.empty()) {
            AddGroup(rows, group, std::exchange(first, false));
        }
    }
}

void RefreshMonitorPanel(const NodeEvent& event) {
    if (IsPointerBusy()) {
        return;
    }
    if (gMonitorPosition == std::size(ITEMS)) {
        RefreshNodeValues(&event.node);
        UpdateNodeTree(&event.node);
        gMonitorPosition = 0;
    }
    TakeReading(ITEMS[gMonitorPosition++]);
}
