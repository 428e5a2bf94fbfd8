#include "gui/widgets/widget_factory.h"

#include "gui/containers/horizontal_list.h"
#include "gui/containers/hover_menu_list.h"
#include "gui/containers/page_container.h"
#include "gui/containers/popup_page.h"
#include "gui/containers/reorder_grid.h"
#include "gui/containers/reorder_list.h"
#include "gui/containers/row_container.h"
#include "gui/containers/setup_page_container.h"
#include "gui/containers/tree_node.h"
#include "gui/containers/vertical_list.h"
#include "gui/widgets/clock.h"
#include "gui/widgets/date_editor.h"
#include "gui/widgets/drop_down.h"
#include "gui/widgets/edit_box.h"
#include "gui/widgets/fan_curve_editor.h"
#include "gui/widgets/favorite_item.h"
#include "gui/widgets/image_check_box.h"
#include "gui/widgets/image_switch.h"
#include "gui/widgets/image_view.h"
#include "gui/widgets/level_bar.h"
#include "gui/widgets/line_graph.h"
#include "gui/widgets/list_box.h"
#include "gui/widgets/list_row.h"
#include "gui/widgets/push_button.h"
#include "gui/widgets/rotating_image.h"
#include "gui/widgets/scale.h"
#include "gui/widgets/separator.h"
#include "gui/widgets/slide_switch.h"
#include "gui/widgets/text_area.h"
#include "gui/widgets/text_label.h"
#include "gui/widgets/time_editor.h"
#include "gui/widgets/titled_image.h"

namespace {

template <typename T>
CWidget* Create(CView& parent) {
    return &CreateObject<T>(parent);
}

struct WidgetClass {
    WIDGET_TYPE type;
    CWidget* (*create)(CView& parent);
};

constexpr WidgetClass WIDGET_CLASSES[] = {
    {WIDGET_TYPE_TEXT_LABEL, Create<CTextLabel>},
    {WIDGET_TYPE_PUSH_BUTTON, Create<CPushButton>},
    {WIDGET_TYPE_SLIDE_SWITCH, Create<CSlideSwitch>},
    {WIDGET_TYPE_LIST_BOX, Create<CListBox>},
    {WIDGET_TYPE_IMAGE, Create<CImageView>},
    {WIDGET_TYPE_EDIT_BOX, Create<CEditBox>},
    {WIDGET_TYPE_DROP_DOWN, Create<CDropDown>},
    {WIDGET_TYPE_SCALE, Create<CScale>},
    {WIDGET_TYPE_DATE_EDITOR, Create<CDateEditor>},
    {WIDGET_TYPE_TIME_EDITOR, Create<CTimeEditor>},
    {WIDGET_TYPE_LEVEL_BAR, Create<CLevelBar>},
    {WIDGET_TYPE_LIST_ROW, Create<CListRow>},
    {WIDGET_TYPE_TEXT_AREA, Create<CTextArea>},
    {WIDGET_TYPE_CLOCK, Create<CClock>},
    {WIDGET_TYPE_LINE_GRAPH, Create<CLineGraph>},
    {WIDGET_TYPE_TITLED_IMAGE, Create<CTitledImage>},
    {WIDGET_TYPE_SEPARATOR, Create<CSeparator>},
    {WIDGET_TYPE_ROTATING_IMAGE, Create<CRotatingImage>},
    {WIDGET_TYPE_IMAGE_SWITCH, Create<CImageSwitch>},
    {WIDGET_TYPE_CHECK_BOX, Create<CImageCheckBox>},
    {WIDGET_TYPE_FAVORITE_ITEM, Create<CFavoriteItem>},
    {WIDGET_TYPE_PAGE, Create<CPageContainer>},
    {WIDGET_TYPE_VERTICAL_LIST, Create<CVerticalListContainer>},
    {WIDGET_TYPE_HORIZONTAL_LIST, Create<CHorizontalListContainer>},
    {WIDGET_TYPE_ROW, Create<CRowContainer>},
    {WIDGET_TYPE_HOVER_MENU, Create<CHoverMenuList>},
    {WIDGET_TYPE_REORDER_GRID, Create<CReorderGrid>},
    {WIDGET_TYPE_REORDER_LIST, Create<CReorderList>},
    {WIDGET_TYPE_TREE_NODE, Create<CTreeNodeContainer>},
    {WIDGET_TYPE_FAN_CURVE_EDITOR, Create<CFanCurveEditor>},
    {WIDGET_TYPE_POPUP_PAGE, Create<CPopupPage>},
    {WIDGET_TYPE_SETUP_PAGE, Create<CVornSetupPageContainer>},
};

} // namespace

CWidget* CreateWidget(uint32_t type, CView& parent) {
    for (const WidgetClass& widgetClass : WIDGET_CLASSES) {
        if (widgetClass.type == type) {
            return widgetClass.create(parent);
        }
    }
    return nullptr;
}
