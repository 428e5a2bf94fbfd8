#pragma once

#include "gui/app/application.h"
#include "gui/widget_base/widget.h"

#include <string>
#include <vector>

using EventLog = std::vector<std::string>;

// A focusable widget that writes what happens to it into a log, as "name event".
class Probe final : public CWidget {
public:
    Probe(CView& parent, EventLog& log, std::string name, const Rect& bounds)
        : CWidget(parent), m_log(log), m_name(std::move(name)) {
        GetView().SetPosition(bounds.left, bounds.top);
        GetView().SetSize(bounds.Width(), bounds.Height());
        SetFocusable(true);
        SetState(WIDGET_STATE_NORMAL);
        RegisterFocus();
    }

    // Runs after the event has been logged.
    std::function<void(std::string_view event)> onEvent;
    bool takesKeys = true;

    using CWidget::ScrollChildIntoView;

    void OnMouseDown(const MouseEvent& event) override {
        Note("down");
        if (GetDragMode() != DragMode::None) {
            CWidget::OnMouseDown(event);
        }
    }
    void OnMouseUp(const MouseEvent& event) override {
        Note("up");
        if (GetDragMode() != DragMode::None) {
            CWidget::OnMouseUp(event);
        }
    }
    void OnClick(const MouseEvent&) override { Note("click"); }
    void OnClickOutside(const MouseEvent&) override { Note("outside"); }
    void OnMiddleDown(const MouseEvent&) override { Note("middle"); }
    void OnSetFocus() override { Note("focus"); }
    void OnKillFocus() override { Note("blur"); }
    void OnTimer(uint32_t) override { Note("timer"); }
    bool HandleKey(uint32_t action) override {
        Note("key " + std::to_string(action));
        return takesKeys;
    }

private:
    // Touches the widget and its views after the handler, as real widgets do after their callback.
    void Note(const std::string& event) {
        m_log.push_back(m_name + " " + event);
        if (onEvent) {
            onEvent(event);
        }
        GetInnerView().Invalidate();
    }

    EventLog& m_log;
    std::string m_name;
};
