// Builds widgets the way the front end does, on a black page, and records what they report.
#pragma once

#include "core/text/key_map.h"
#include "frontend/nodes/ui_node.h"
#include "gui/containers/page_container.h"
#include "gui/widgets/push_button.h"
#include "tests/support/gui_fixture.h"

#include <gmock/gmock.h>

namespace host {

using Properties = std::vector<PROPERTY_LIST_ENTRY>;

Properties operator+(Properties first, const Properties& second);
Properties Bounds(int32_t x, int32_t y, int32_t width, int32_t height);
// "Option 0", "Option 1" and so on.
OptionList NumberedOptions(size_t count);

class WidgetTest : public GuiTest {
protected:
    explicit WidgetTest(void (*installDevices)() = nullptr);

    CView& Page() const { return m_page->GetView(); }

    // Binds the widget, gives it the normal state and enters it into the focus order if it is focusable.
    template <typename T>
    T& Add(CView& parent, const Properties& properties) {
        T& widget = CreateObject<T>(parent);
        Bind(widget, properties);
        return widget;
    }
    template <typename T>
    T& Add(CView& parent, const Properties& properties, std::u16string_view text) {
        T& widget = Add<T>(parent, properties);
        Refresh(widget, {}, DISPLAY_STYLE_STRING, TypedValue::FromText(text));
        return widget;
    }
    void Bind(CWidget& widget, const Properties& properties);
    static void Refresh(CWidget& widget, TypedData data, DisplayStyle style, TypedValue value);

    void Focus(const CWidget& widget);
    static bool HasFocus(const CWidget& widget) { return Focused() == &widget.GetView(); }
    void PressEnter() { Type(u"\r"); }
    void Drag(Point from, Point to);

    // The events with this code that have been reported since the last call.
    std::vector<TypedValue> TakeReports(uint32_t code = WIDGET_EVENT_CLICK);
    template <typename T>
    std::vector<T> TakeValues(uint32_t code = WIDGET_EVENT_CLICK) {
        std::vector<T> values;
        for (const TypedValue& value : TakeReports(code)) {
            values.push_back(value.As<T>());
        }
        return values;
    }
    void ForgetReports() { m_events = std::vector<WidgetEvent>(); }

private:
    // As in the front end, whose callbacks take the owner for a node of its tree.
    UI_NODE m_owner{};
    std::vector<WidgetEvent> m_events;
    CPageContainer* m_page;
};

} // namespace host
