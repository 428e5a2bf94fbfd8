#pragma once

#include "gui/widget_base/typed_value.h"

#include <functional>

// A page container also reports the key actions that nobody used, with the action as the code.
enum : uint32_t {
    WIDGET_EVENT_ROW_FOCUS = 3,
    WIDGET_EVENT_CLICK = 9,
    WIDGET_EVENT_CANCEL = 13,
    WIDGET_EVENT_TICK = 23,
    WIDGET_EVENT_FOCUS_IN = 26,
    WIDGET_EVENT_FOCUS_OUT = 27,
    WIDGET_EVENT_POINTER_ENTER = 28,
    WIDGET_EVENT_POINTER_LEAVE = 29,
    WIDGET_EVENT_CHILD_FOCUSED = 30, // the value is the owner context of the focused widget, a `void*`
    WIDGET_EVENT_EDITING = 31,
    WIDGET_EVENT_LABEL_CLICK = 32,
};

struct WidgetEvent {
    uint32_t code = 0;
    // The new value or other detail; for many events there is none.
    TypedValue value;
    // The owner sets it when it has used a key that was reported to it.
    bool handled = false;
};

// How a widget tells its owner what the user did. The callback may rebuild or destroy the widget's page.
using WIDGET_CALLBACK = std::function<void(void* ownerContext, WidgetEvent& event)>;
