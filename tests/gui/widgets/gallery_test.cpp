// One page with every type of widget, in the states that can stand side by side.
#include "gui/containers/hover_menu_list.h"
#include "gui/containers/tree_node.h"
#include "gui/image/image_cache.h"
#include "gui/view/surface.h"
#include "gui/widgets/drop_down.h"
#include "gui/widgets/fan_curve_editor.h"
#include "gui/widgets/image_check_box.h"
#include "gui/widgets/line_graph.h"
#include "gui/widgets/refresh_gate.h"
#include "gui/widgets/rotating_image.h"
#include "gui/widgets/separator_painter.h"
#include "gui/widgets/widget_factory.h"
#include "tests/host/memory.h"
#include "tests/support/widget_fixture.h"

#include "SkCanvas.h"
#include "SkPath.h"

#include <cmath>
#include <set>

namespace host {
namespace {

// Exhibits are 180 wide, so a step of 200 leaves a gap of 20. Five looks from x = 12 put the last
// column at 812 to 992, inside the page width of 1024.
constexpr int32_t COLUMN_WIDTH = 200;
constexpr Color ACCENT = 0xFF1CECFE;

// Show puts these between the bounds and the exhibit's own properties, so an exhibit can name a
// code from this list again further on. AddPage and ShowContainer do that with PROP_FOCUSABLE,
// giving 0 after the 1 here.
const Properties COLORS = {
    {PROP_FONT_SIZE, 14},
    {PROP_FOCUSABLE, 1},
    {PROP_TEXT_COLOR, 0xFFFFFFFF},
    {PROP_TEXT_COLOR_FOCUSED, ACCENT},
    {PROP_TEXT_COLOR_HOVER, 0xFFFFD040},
    {PROP_TEXT_COLOR_HOVER_FOCUSED, 0xFF60FF80},
    {PROP_TEXT_COLOR_DISABLED, 0xFF727271},
    {PROP_BORDER_COLOR_DISABLED, 0xFF727271},
    {PROP_BORDER_COLOR_HOVER_FOCUSED, 0xFF60FF80},
    {PROP_FILL_COLOR_HOVER_FOCUSED, 0x33FFFFFF},
};
// The top byte is the alpha, so these colours tint what lies behind them instead of covering it:
// 0x22 is 34 of 255, about 13 percent, and 0x55 is 85 of 255, a third.
const Properties WASHES = {{PROP_BACK_COLOR_FOCUSED, 0x381CECFE},
                           {PROP_BACK_COLOR_HOVER, 0x22FFFFFF},
                           {PROP_BACK_COLOR_HOVER_FOCUSED, 0x551CECFE}};
const Properties FRAMED = {{PROP_DRAW_BORDER, 1}, {PROP_DRAW_FILL, 1}};
const Properties CENTERED = {{PROP_TEXT_ALIGN, ALIGN_CENTER}, {PROP_TEXT_VALIGN, ALIGN_CENTER}};
const Properties TREE = {{PROP_WIDTH, 190},
                         {PROP_AUTO_HEIGHT, 1},
                         {PROP_TREE_ICON_EXPANDED, PICTURE_TREE_EXPANDED},
                         {PROP_TREE_ICON_COLLAPSED, PICTURE_TREE_COLLAPSED},
                         {PROP_TREE_BUTTON_ICON, PICTURE_TREE_ADD},
                         {PROP_TREE_BUTTON_ICON_HOT, PICTURE_TREE_ADD_HOT}};
const Properties DROP_DOWN = {{PROP_MARGIN_X, 4},
                              {PROP_MARGIN_Y, 4},
                              {PROP_IMAGE_ID, PICTURE_TREE_EXPANDED},
                              {PROP_DROP_DOWN_ARROW_WIDTH, 18},
                              {PROP_DROP_DOWN_ARROW_HEIGHT, 18},
                              {PROP_LIST_TEXT_COLOR, 0xFFFFFFFF},
                              {PROP_LIST_BACK_COLOR_FOCUSED, 0x991CECFE}};
// No screen has a dial or spin buttons, so the board has no pictures for them.
constexpr EFI_GUID NEEDLE = "A11E0000-0000-4000-8000-000000000001"_guid;
constexpr EFI_GUID SPIN_UP = "A11E0000-0000-4000-8000-000000000002"_guid;
constexpr EFI_GUID SPIN_DOWN = "A11E0000-0000-4000-8000-000000000003"_guid;

// The field size has to agree with the 60 by 28 pictures that the fixture's constructor draws for
// the two spin files. Change both together.
const Properties SPIN_PANEL = {{PROP_AUTO_HEIGHT, 1},
                               {PROP_EDITOR_FIELD_WIDTH, 60},
                               {PROP_EDITOR_FIELD_HEIGHT, 28},
                               {PROP_EDITOR_UP_FILE, SPIN_UP},
                               {PROP_EDITOR_DOWN_FILE, SPIN_DOWN}};

// One fixed moment feeds both the firmware clock and the values of the date and time editors, so
// the reference pictures do not depend on the day of the run. Fields that are not named here, such
// as the seconds, are zero.
constexpr EFI_TIME MOMENT = {.Year = 2024, .Month = 2, .Day = 29, .Hour = 9, .Minute = 5};
// The charts receive the address of this record through their properties, as they do with the two
// option records below. All three are at namespace scope and so outlive every widget; a local
// record would not outlast the function that shows the chart.
constexpr FAN_PROFILE_RECORD PROFILE = {.Standard = {{0, 40, 90, 140, 170}, {70, 60, 35, 10, 5}},
                                        .Manual = {{0, 60, 160, 260, 360}, {150, 120, 90, 30, 0}}};
constexpr GRAPH_OPTIONS HISTORY = {.fullScale = 100};
constexpr GRAPH_OPTIONS CURVE = {.showProfile = true};

// The lists below fill this by position, so the order of the fields is part of its use: type,
// properties, style, value, data. A new field belongs at the end, with a default, or those lists
// stop matching. The mark is set by name for the same reason, without spelling out style, value
// and data.
struct Exhibit {
    WIDGET_TYPE type;
    Properties properties;
    DisplayStyle style = DISPLAY_STYLE_STRING;
    TypedValue value;
    TypedData data;
    // For a check box, whose owner keeps the mark.
    bool checked = false;
};

// For controls whose value is a string. The limits of 0 and 60 travel along as the data, which
// Show hands to Refresh together with the text.
Exhibit WithText(WIDGET_TYPE type, Properties properties, std::u16string_view text) {
    return {type, std::move(properties), DISPLAY_STYLE_STRING, TypedValue::FromText(text), StringLimits{0, 60}};
}

// Registers a drawn picture under a file GUID, so that a property naming the GUID finds it in the
// image cache although no such file exists. The corners are in pixels of the picture, and the
// final true closes the outline. The drawing has to be complete before the pixels go to the cache,
// and the surface lives until that call has returned.
void CacheTriangle(const EFI_GUID& file, Point size, std::array<SkPoint, 3> corners, Color color) {
    const auto picture = CreateOffscreenSurface(size.x, size.y);
    SkPath path;
    path.addPoly(corners.data(), corners.size(), true);
    SkPaint paint;
    paint.setAntiAlias(true);
    paint.setColor(color);
    SkCanvas(*picture->GetBitmap()).drawPath(path, paint);
    CImageCache::GetInstance().GetByPixels(picture->GetPixels(), size.x, size.y, file);
}

// Builds the ten picture properties of a switch from two runs of consecutive numbers. It holds
// only while the code for the second side is the first side's code plus 1, and while the picture
// ids follow the same order as the looks in the inner loop.
Properties SwitchPictures() {
    Properties properties = {{PROP_WIDTH, 120}, {PROP_SWITCH_LABEL_MODE, SWITCH_LABELS_PWM_DC}};
    uint16_t picture = PICTURE_SWITCH_ON;
    for (const PropertyCode side : {0, 1}) {
        for (const PropertyCode code : {PROP_SWITCH_ON_ID, PROP_SWITCH_ON_ID_FOCUSED, PROP_SWITCH_ON_ID_HOVER,
                                        PROP_SWITCH_ON_ID_HOVER_FOCUSED, PROP_SWITCH_ON_ID_DISABLED}) {
            // For side 1 and the hover look this pairs PROP_SWITCH_ON_ID_HOVER + 1 with
            // PICTURE_SWITCH_ON + 7: five pictures went to side 0, and two to the looks before it.
            properties.push_back({code + side, picture++});
        }
    }
    return properties;
}

// The controls that are shown once for each look.
std::vector<Exhibit> ListControls() {
    const Properties iconLeft = {{PROP_BUTTON_ICON_PLACEMENT, ICON_PLACEMENT_LEFT},
                                 {PROP_BUTTON_ICON_SIZE, 20},
                                 {PROP_BUTTON_FACE_AUTO_SIZE, 1},
                                 {PROP_ICON_ID, PICTURE_FAN_STOPPED},
                                 {PROP_ICON_ID_FOCUSED, PICTURE_FAN_SHORT_FRAMES}};
    // The two ticked pictures go into the hover slots, and the clear ones into the normal and
    // focused slots. With these properties the choice between clear and ticked is thus a choice
    // between slots.
    const Properties checkBox = {{PROP_WIDTH, 20},
                                 {PROP_HEIGHT, 20},
                                 {PROP_IMAGE_ID, PICTURE_CHECK_BOX_CLEAR},
                                 {PROP_IMAGE_ID_FOCUSED, PICTURE_CHECK_BOX_CLEAR_LIT},
                                 {PROP_IMAGE_ID_HOVER, PICTURE_CHECK_BOX_TICKED},
                                 {PROP_IMAGE_ID_HOVER_FOCUSED, PICTURE_CHECK_BOX_TICKED_LIT}};
    const Properties marker = {{PROP_FAV_MARKER_ICON, PICTURE_FAVORITE_REMOVE},
                               {PROP_FAV_MARKER_ICON_HOT, PICTURE_FAVORITE_REMOVE_HOT}};
    // The order here is the order of the rows in the reference picture. Thirteen rows at a step of
    // 40 put the last one at y = 490, and the compared area ends at 540, so another row would
    // start at 530 and be cut off. A row inserted higher up moves all those below it.
    return {
        WithText(WIDGET_TYPE_TEXT_LABEL, WASHES + CENTERED, u"Label"),
        WithText(WIDGET_TYPE_PUSH_BUTTON, FRAMED + CENTERED, u"Button"),
        WithText(WIDGET_TYPE_PUSH_BUTTON, WASHES + iconLeft, u"With an icon"),
        WithText(WIDGET_TYPE_FAVORITE_ITEM, WASHES + marker, u"Favourite"),
        WithText(WIDGET_TYPE_LIST_ROW, WASHES, u"List row"),
        WithText(WIDGET_TYPE_EDIT_BOX, {{PROP_TEXT_X, 10}}, u"Edit box"),
        {WIDGET_TYPE_DROP_DOWN, DROP_DOWN, DISPLAY_STYLE_OPTION, TypedValue::From(uint16_t{1}), NumberedOptions(3)},
        {WIDGET_TYPE_SLIDE_SWITCH, SwitchPictures(), DISPLAY_STYLE_BOOLEAN, TypedValue::From(uint8_t{1})},
        {WIDGET_TYPE_SLIDE_SWITCH, SwitchPictures(), DISPLAY_STYLE_BOOLEAN, TypedValue::From(uint8_t{0})},
        {WIDGET_TYPE_CHECK_BOX, checkBox},
        {.type = WIDGET_TYPE_CHECK_BOX, .properties = checkBox, .checked = true},
        {WIDGET_TYPE_DATE_EDITOR, {}, DISPLAY_STYLE_DATE, TypedValue::From(MOMENT)},
        {WIDGET_TYPE_CLOCK, {{PROP_HEIGHT, 36}, {PROP_ICON_ID, PICTURE_TREE_ADD}}},
    };
}

// Each test builds pages out of exhibits through Show, which also notes the widget types that were
// used. The memory test reads those notes at its end to see whether the gallery is complete.
class GalleryTest : public WidgetTest {
protected:
    // The clock is set and the pictures are cached before a test body creates its first widget, so
    // widgets that read the time or look up these GUIDs find them in place.
    GalleryTest() {
        // SetTime takes a pointer to a time that is not const, hence the copy.
        EFI_TIME now = MOMENT;
        gRT->SetTime(&now);
        // The needle picture is as large as the dial in ShowPictures, 200 by 200. Its tip is at
        // the top, (100, 30), and its base lies just below the middle, at y = 106.
        CacheTriangle(NEEDLE, {200, 200}, {{{96, 106}, {100, 30}, {104, 106}}}, 0xFFC01020);
        CacheTriangle(SPIN_UP, {60, 28}, {{{22, 20}, {30, 10}, {38, 20}}}, ACCENT);
        CacheTriangle(SPIN_DOWN, {60, 28}, {{{22, 8}, {30, 18}, {38, 8}}}, ACCENT);
    }

    // Creates, binds and refreshes a widget in that order. The cast to T is not checked at run
    // time, so T has to be the class that the factory makes for exhibit.type. The result of the
    // factory is dereferenced at once, so the type must be one that it can create. Tree nodes come
    // without bounds, since their own properties give a width and automatic height.
    template <typename T = CWidget>
    T& Show(CView& parent, const Exhibit& exhibit, const Properties& bounds = {}) {
        CWidget& widget = *CreateWidget(exhibit.type, parent);
        Bind(widget, bounds + COLORS + exhibit.properties);
        Refresh(widget, exhibit.data, exhibit.style, exhibit.value);
        m_typesShown.insert(exhibit.type);
        return static_cast<T&>(widget);
    }

    // Normal, focused, hovered, both, and disabled, from left to right. Only the look of the focus is given.
    void ShowControlsInEveryLook(CView& page, size_t looks = 5) {
        int32_t y = 10;
        for (const Exhibit& exhibit : ListControls()) {
            for (size_t look = 0; look < looks; ++look) {
                CWidget& widget =
                    Show(page, exhibit, Bounds(12 + static_cast<int32_t>(look) * COLUMN_WIDTH, y, 180, 30));
                // The mark is not part of the value that Show passes on, so it is set on the
                // finished widget. The look is brought up to date before the focus and the pointer
                // change it further.
                if (exhibit.checked) {
                    static_cast<CImageCheckBox&>(widget).SetChecked(true);
                    widget.UpdateLook();
                }
                // The event goes straight to the view, because a whole column has to look focused
                // at the same time while the real focus can rest on one control. Look 3 passes
                // this test and the next one, and so gets both events.
                if (look == 1 || look == 3) {
                    widget.GetView().OnSetFocus();
                }
                if (look == 2 || look == 3) {
                    widget.GetView().OnMouseEnter({});
                }
                if (look == 4) {
                    widget.SetState(WIDGET_STATE_DISABLED);
                }
            }
            y += 40;
        }
    }

    void ShowPictures(CView& page) {
        const Properties fan = {{PROP_IMAGE_ID, PICTURE_FAN_STOPPED}};
        Show(page, {WIDGET_TYPE_IMAGE, fan}, Bounds(10, 10, 64, 64));
        Show(page, WithText(WIDGET_TYPE_TITLED_IMAGE, {{PROP_IMAGE_ID, GRAPH_FILL_IMAGE_ID}}, u"Title"),
             Bounds(90, 10, 64, 64));
        Show(page, {WIDGET_TYPE_IMAGE_SWITCH, fan}, Bounds(170, 10, 64, 64));
        // Kept so that the memory test can start the rotation. The pointer is good until the page
        // is removed, and the next call replaces it.
        m_fan = &Show<CRotatingImage>(page, {WIDGET_TYPE_ROTATING_IMAGE}, Bounds(250, 10, 64, 64));
        Show(page, {WIDGET_TYPE_LEVEL_BAR, {}, DISPLAY_STYLE_UINT32, TypedValue::From(uint32_t{60})},
             Bounds(10, 90, 300, 16));
        Show(page, {WIDGET_TYPE_SEPARATOR}, Bounds(10, 115, 300, 10));
        // These lines are made directly and not through Show, so they add nothing to the types
        // shown. std::exchange returns the old y and stores the next one, which places the four
        // lines at 135, 147, 159 and 171.
        int32_t y = 135;
        for (const LineStyle style :
             {LineStyle::Hairline, LineStyle::BrightRight, LineStyle::BrightLeft, LineStyle::BrightMiddle}) {
            CView& line = CreateObject<CSeparatorPainter>(page, style).GetView();
            line.SetPosition(10, std::exchange(y, y + 12));
            line.SetSize(300, 4);
            line.SetForeColor(ACCENT);
        }
        // The end angle is written as 405, not 45, so that it stays above the start: the scale
        // sweeps 405 - 135 = 270 degrees.
        const Properties dial = {{PROP_BACK_COLOR, 0xFFD8D8D8},
                                 {PROP_SCALE_START_ANGLE, 135},
                                 {PROP_SCALE_END_ANGLE, 405},
                                 {PROP_SCALE_FIRST_NEEDLE_FILE, NEEDLE}};
        Show(page, {WIDGET_TYPE_SCALE, dial, DISPLAY_STYLE_UINT16, TypedValue::From(uint16_t{600})},
             Bounds(10, 200, 200, 200));
    }

    void ShowCharts(CView& page) {
        auto& history =
            Show<CLineGraph>(page, {WIDGET_TYPE_LINE_GRAPH, FRAMED + Properties{{PROP_GRAPH_OPTIONS, &HISTORY}}},
                             Bounds(330, 10, 180, 80));
        // The samples swing between 20 and 80, within the full scale of 100 and above zero, so the
        // cast to an unsigned type is well defined. It drops the fraction: sample 24 is 79.98 and
        // becomes 79. One wave takes about 94 samples, so 180 of them draw nearly two.
        for (int i = 0; i < 180; ++i) {
            history.AppendSample(static_cast<uint16_t>(50 + 30 * std::sin(i / 15.0)));
        }
        const Properties profile = {{PROP_GRAPH_PROFILE, &PROFILE}, {PROP_GRAPH_OFFSET_X, 5}, {PROP_GRAPH_OFFSET_Y, 5}};
        Show(page, {WIDGET_TYPE_LINE_GRAPH, profile + Properties{{PROP_GRAPH_OPTIONS, &CURVE}}},
             Bounds(530, 10, 180, 80));

        auto& editor = Show<CFanCurveEditor>(page, {WIDGET_TYPE_FAN_CURVE_EDITOR, profile}, Bounds(330, 110, 380, 170));
        // One button for each point of the curve goes into the editor's content, all at (0, 0),
        // before the mode is set and the points are restored.
        for (size_t i = 0; i < FAN_CURVE_POINTS; ++i) {
            Show(*editor.GetContentView(), {WIDGET_TYPE_PUSH_BUTTON, {{PROP_BACK_COLOR, ACCENT}}},
                 Bounds(0, 0, 10, 10));
        }
        editor.SetMode(FAN_MODE_MANUAL);
        editor.RestorePoints();
        // This comes after RestorePoints, so that call still worked with the old number.
        editor.GetProfile().Manual.Duty[2] = 110;
    }

    // Takes only the type and the properties from the exhibit; a style, value or data given there
    // is dropped. The shared gaps come before the exhibit's own properties, which lets the tree's
    // list follow the spacing of 4 with its own 0. With zero items the container stays empty for
    // the caller to fill.
    CWidget& ShowContainer(CView& page, const Exhibit& exhibit, const Properties& bounds, int items) {
        const Properties gaps = {{PROP_LIST_SPACING, 4},
                                 {PROP_BOX_SPACING_X, 4},
                                 {PROP_BOX_SPACING_Y, 4},
                                 {PROP_BACK_COLOR, 0xFF151C23},
                                 {PROP_FOCUSABLE, 0}};
        CWidget& container = Show(page, {exhibit.type, gaps + exhibit.properties}, bounds);
        while (items-- > 0) {
            Show(*container.GetContentView(), WithText(WIDGET_TYPE_PUSH_BUTTON, FRAMED + CENTERED, u"Item"),
                 Bounds(0, 0, 70, 30));
        }
        return container;
    }

    void ShowContainers(CView& page) {
        // Eight items of 30 need at least 240, more than the height of 150, so this list has
        // something to scroll. The horizontal list is overfull in the same way, with 5 * 70 = 350
        // in a width of 260.
        ShowContainer(page, {WIDGET_TYPE_VERTICAL_LIST}, Bounds(10, 420, 100, 150), 8);
        ShowContainer(page, {WIDGET_TYPE_REORDER_LIST, {{PROP_ORIENTATION, ORIENTATION_VERTICAL}}},
                      Bounds(120, 420, 90, 150), 3);
        ShowContainer(page, {WIDGET_TYPE_REORDER_GRID}, Bounds(220, 420, 160, 150), 5);
        // The pointer enters at x = 85 of 90, close to the right edge. The place matters: the
        // hover menu test in the list tests shows that a pointer near the left edge does not open
        // the menu.
        ShowContainer(page, {WIDGET_TYPE_HOVER_MENU}, Bounds(390, 420, 90, 150), 3).GetView().OnMouseEnter({.x = 85});
        ShowContainer(page, {WIDGET_TYPE_HORIZONTAL_LIST}, Bounds(10, 580, 260, 30), 5);
        // The row is told that the pointer is over a child, which brings out its hover wash
        // without moving the real pointer.
        ShowContainer(page, {WIDGET_TYPE_ROW, WASHES}, Bounds(10, 620, 260, 30), 2)
            .OnMessage(GUI_MSG_CHILD_MOUSE_ENTER);
        ShowContainer(page, {WIDGET_TYPE_POPUP_PAGE}, Bounds(280, 580, 90, 40), 1);
        ShowContainer(page, {WIDGET_TYPE_SETUP_PAGE}, Bounds(380, 580, 90, 40), 1);

        CWidget& tree =
            ShowContainer(page, {WIDGET_TYPE_VERTICAL_LIST, {{PROP_LIST_SPACING, 0}}}, Bounds(490, 420, 210, 150), 0);
        const Properties branch = TREE + Properties{{PROP_TREE_EXPANDABLE, 1}};
        auto& open =
            Show<CTreeNodeContainer>(*tree.GetContentView(), WithText(WIDGET_TYPE_TREE_NODE, branch, u"Advanced"));
        Show(*open.GetContentView(), WithText(WIDGET_TYPE_TREE_NODE, TREE, u"Focused leaf")).GetView().OnSetFocus();
        Show(*open.GetContentView(), WithText(WIDGET_TYPE_TREE_NODE, TREE, u"Hovered leaf")).GetView().OnMouseEnter({});
        Show(*tree.GetContentView(), WithText(WIDGET_TYPE_TREE_NODE, branch, u"Boot"));
        // Opened once both leaves are inside. The other branch, "Boot", stays closed, so the page
        // has a node for each of the two tree icons.
        open.Expand();
    }

    void ShowOpenEditors(CView& page) {
        OptionList options = NumberedOptions(4);
        options.options[3] = u"[:C 07 FFFF0037 FF301018 Escaped";
        const TypedValue second = TypedValue::From(uint16_t{1});
        Show(page, {WIDGET_TYPE_LIST_BOX, WASHES, DISPLAY_STYLE_OPTION, second, options}, Bounds(740, 10, 250, 100))
            .GetView()
            .OnSetFocus();
        Show(page,
             WithText(WIDGET_TYPE_TEXT_AREA, FRAMED + Properties{{PROP_BACK_COLOR, 0xFF151C23}, {PROP_TEXT_X, 8}},
                      u"A text area\nwith two lines"),
             Bounds(740, 120, 250, 90))
            .GetView()
            .OnSetFocus();
        Show(page,
             {WIDGET_TYPE_EDIT_BOX,
              {{PROP_TEXT_X, 10}},
              DISPLAY_STYLE_PASSWORD,
              TypedValue::FromText(u"secret"),
              StringLimits{0, 20}},
             Bounds(740, 220, 250, 30));
        // The select action follows at once. The next exhibit starts at y = 420, which leaves 125
        // pixels free below this one.
        Show(page, {WIDGET_TYPE_TIME_EDITOR, SPIN_PANEL, DISPLAY_STYLE_TIME, TypedValue::From(MOMENT)},
             Bounds(740, 265, 180, 30))
            .HandleKey(ACTION_SELECT);
        Show<CDropDown>(page,
                        {WIDGET_TYPE_DROP_DOWN, DROP_DOWN, DISPLAY_STYLE_OPTION, TypedValue::From(uint16_t{12}),
                         NumberedOptions(25)},
                        Bounds(740, 420, 250, 30))
            .OpenList();
    }

    // The page covers the whole 1024 by 768 screen and cannot take the focus itself, so the focus
    // is left to the controls on it.
    CView& AddPage() {
        return Show(Page(), {WIDGET_TYPE_PAGE, {{PROP_FOCUSABLE, 0}}}, Bounds(0, 0, 1024, 768)).GetView();
    }

    // The four groups share one page and keep to their own areas: pictures at x 10 to 310 and down
    // to y = 400, charts at x 330 to 710 above y = 280, containers from y = 420 to 660, and
    // editors from x = 740. An exhibit that grows must not reach into its neighbour's area, or the
    // reference picture changes there too.
    void ShowTheRest(CView& page) {
        ShowPictures(page);
        ShowCharts(page);
        ShowContainers(page);
        ShowOpenEditors(page);
    }

    std::set<WIDGET_TYPE> m_typesShown;
    CRotatingImage* m_fan = nullptr;
};

TEST_F(GalleryTest, ControlsInEveryLook) {
    ShowControlsInEveryLook(AddPage());
    RunFor(110);
    EXPECT_TRUE(MatchesReference("widget_looks", {0, 0, 1024, 540}));
}

TEST_F(GalleryTest, PicturesChartsContainersAndOpenEditors) {
    ShowTheRest(AddPage());
    // The hover menu test also lets 710 pass before it uses a menu that has just been opened. A
    // shorter wait could catch the page in the middle of a movement.
    RunFor(710);
    EXPECT_TRUE(MatchesReference("widget_gallery"));
}

// The owner may rebuild the screen from any report, so each control has to cope with its page going in its own call:
// on the first report of any kind, or on the click that a key or the pointer makes.
TEST_F(GalleryTest, EveryControlSurvivesAnOwnerThatRemovesItsPage) {
    const std::vector<std::function<void()>> inputs = {
        [this] { Click(100, 25); }, [this] { Type(u"\r"); },         [this] { Type(u"+"); },
        [this] { Type(u"a"); },     [this] { PressKey(SCAN_DOWN); },
    };
    std::vector<Exhibit> exhibits = ListControls();
    exhibits.insert(
        exhibits.end(),
        {
            {WIDGET_TYPE_LIST_BOX, {}, DISPLAY_STYLE_OPTION, TypedValue::From(uint16_t{1}), NumberedOptions(4)},
            WithText(WIDGET_TYPE_TEXT_AREA, {}, u"Two\nlines"),
            {WIDGET_TYPE_TIME_EDITOR, SPIN_PANEL, DISPLAY_STYLE_TIME, TypedValue::From(MOMENT)},
            {WIDGET_TYPE_EDIT_BOX, {}, DISPLAY_STYLE_PASSWORD, TypedValue::FromText(u"secret"), StringLimits{0, 20}},
            {WIDGET_TYPE_EDIT_BOX,
             {},
             DISPLAY_STYLE_UINT8,
             TypedValue::From(uint8_t{5}),
             NumberRange{0, 255, 1, NUMBER_FORMAT_UNSIGNED}},
        });
    // Both passes are needed. In the first the page goes with the very first report; in the
    // second, reports of other kinds pass unharmed and the page goes at the click, which can come
    // later in the same call. That makes 2 * 18 exhibits * 5 inputs = 180 pages.
    for (const bool onClickOnly : {false, true}) {
        for (const Exhibit& exhibit : exhibits) {
            for (const std::function<void()>& input : inputs) {
                // The weak reference turns empty when the page goes, which is how the callback and
                // the clean-up below know whether there is still a page to remove.
                const WeakRef<CView> page = &AddPage();
                CWidget& widget = Show(*page, exhibit, Bounds(10, 10, 180, 30));
                // The focus is set before the callback, so that a report caused by the focus
                // itself cannot remove the page ahead of the input.
                Focus(widget);
                widget.SetCallback([page, onClickOnly](void*, WidgetEvent& event) {
                    if (page && (!onClickOnly || event.code == WIDGET_EVENT_CLICK)) {
                        page->Remove();
                    }
                });
                // The widget may be gone when this returns, so nothing below touches it. The
                // pointer, a key and some time follow, to bring out anything that still refers to
                // the removed control.
                input();
                MovePointer(150, 300);
                PressKey(SCAN_UP);
                RunFor(300);
                // Not every input leads to a report that the callback acts on. A page that is
                // still there is removed here, so that the next round starts on an empty screen.
                if (page) {
                    page->Remove();
                }
                EXPECT_TRUE(gGuiRefreshAllowed) << exhibit.type;
            }
        }
    }
}

// Each page goes with a list open, animations and timers running, and a drag under way.
TEST_F(GalleryTest, RebuildingEveryWidgetLeavesMemoryAndSlotsAsTheyWere) {
    const auto rebuild = [this](int times) {
        for (int round = 0; round < times; ++round) {
            CView& page = AddPage();
            ShowControlsInEveryLook(page, 1);
            ShowTheRest(page);
            m_fan->SetRunning(true);
            // Rounds 0, 100, 200 and so on press the button over the first item of the reorder
            // list, which covers x 120 to 210 from y = 420. The page then goes while the button is
            // down, and the release arrives when the item no longer exists.
            if (round % 100 == 0) {
                MovePointer(150, 435);
                PressButton();
            }
            page.Remove();
            ReleaseButton();
        }
        // Both are emptied before the heap is read, so that what the fixture has collected over
        // the rounds does not count as memory in use.
        ClearBlits();
        ForgetReports();
        return std::tuple(HeapBytesInUse(), CAnimationManager::GetInstance().CountUsedSlots(),
                          CTimerService::GetInstance().CountUsedSlots());
    };
    // The first two rounds fill what is filled once and then kept. Round 0 includes the drag, so
    // its lasting costs are in the baseline too. After that a thousand rounds must end on exactly
    // the same three numbers, where a single lost block per round would show up a thousand times.
    const auto afterFillingTheCaches = rebuild(2);
    EXPECT_EQ(rebuild(1000), afterFillingTheCaches);
    EXPECT_TRUE(gGuiRefreshAllowed);

    // Relies on the rounds above having filled the set of types. Both sides must agree for each
    // number in the range: a type that the factory can create but the gallery does not show fails
    // here, so a new widget type needs an exhibit.
    for (uint32_t type = WIDGET_TYPE_TEXT_LABEL; type <= WIDGET_TYPE_SETUP_PAGE; ++type) {
        EXPECT_EQ(m_typesShown.contains(static_cast<WIDGET_TYPE>(type)), CreateWidget(type, Page()) != nullptr) << type;
    }
}

} // namespace
} // namespace host
