#include "tests/support/widget_fixture.h"

#include "platform/format.h"

namespace host {

Properties operator+(Properties first, const Properties& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

Properties Bounds(int32_t x, int32_t y, int32_t width, int32_t height) {
    return {{PROP_X, x}, {PROP_Y, y}, {PROP_WIDTH, width}, {PROP_HEIGHT, height}};
}

OptionList NumberedOptions(size_t count) {
    OptionList list;
    for (size_t i = 0; i < count; ++i) {
        list.options.emplace_back(FormatText(u"Option %d", i));
    }
    return list;
}

WidgetTest::WidgetTest(void (*installDevices)())
    : GuiTest(installDevices), m_page(&CreateObject<CPageContainer>(Content())) {
    m_page->ApplyProperties(Bounds(0, 0, 1024, 768) + Properties{{PROP_BACK_COLOR, 0xFF000000}});
    HideCursor();
}

void WidgetTest::Bind(CWidget& widget, const Properties& properties) {
    widget.SetOwnerContext(&m_owner);
    widget.ApplyProperties(properties);
    widget.SetCallback([this](void*, WidgetEvent& event) { m_events.push_back(event); });
    widget.SetState(WIDGET_STATE_NORMAL);
    widget.RegisterFocus();
}

void WidgetTest::Refresh(CWidget& widget, TypedData data, DisplayStyle style, TypedValue value) {
    widget.SetData(std::move(data));
    widget.SetDisplayStyle(style);
    widget.SetValue(std::move(value));
    widget.SetState(widget.GetState());
}

void WidgetTest::Focus(const CWidget& widget) {
    App().SetFocus(&widget.GetView());
    Settle();
}

void WidgetTest::Drag(Point from, Point to) {
    MovePointer(from.x, from.y);
    PressButton();
    MovePointer(to.x, to.y);
    ReleaseButton();
}

std::vector<TypedValue> WidgetTest::TakeReports(uint32_t code) {
    std::vector<TypedValue> values;
    for (const WidgetEvent& event : m_events) {
        if (event.code == code) {
            values.push_back(event.value);
        }
    }
    std::erase_if(m_events, [code](const WidgetEvent& event) { return event.code == code; });
    return values;
}

} // namespace host
