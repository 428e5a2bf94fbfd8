#include "frontend/dialogs/tooltips.h"

#include "frontend/nodes/item_data.h"
#include "frontend/texts.h"
#include "gui/app/compositor.h"
#include "gui/app/desktop.h"
#include "gui/base/screen_scale.h"
#include "gui/text/tooltip.h"
#include "gui/widget_base/widget_event.h"

namespace {

constexpr int32_t WIDTH = 115;
constexpr int32_t HEIGHT = 25;
constexpr int32_t BELOW_POINTER = 32;
constexpr int32_t EDGE_MARGIN = 10;

void ShowTooltip(EFI_STRING_ID hint) {
    const CView& screen = CDesktop::GetInstance().GetContentView();
    const Rect pointer = CScreenCompositor::GetInstance().GetCursorView()->GetScreenRect();
    const int32_t width = ScaleX(WIDTH);
    const int32_t y = pointer.top + BELOW_POINTER;
    const bool fits = pointer.left + width < screen.Width() && y + ScaleY(HEIGHT) < screen.Height();

    CTooltip& tooltip = CDesktop::GetInstance().GetTooltip();
    CView& view = tooltip.GetView();
    view.SetPosition(fits ? pointer.left : screen.Width() - width - EDGE_MARGIN, y);
    view.SetSize(width, ScaleY(HEIGHT));
    view.SetVisible(true);
    tooltip.SetText(EngineText(hint));
}

} // namespace

bool HandleTooltipEvent(const NodeEvent& event, EFI_STRING_ID hint) {
    if (event.code == WIDGET_EVENT_POINTER_ENTER) {
        ShowTooltip(hint);
    } else {
        HideTooltip();
    }
    return event.code != WIDGET_EVENT_CLICK;
}

void HideTooltip() {
    CDesktop::GetInstance().GetTooltip().GetView().SetVisible(false);
}
