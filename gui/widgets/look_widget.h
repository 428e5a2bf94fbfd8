#pragma once

#include "gui/widget_base/widget.h"

// A widget whose look follows the pointer, the focus and its state.
class CLookWidget : public CWidget {
public:
    void OnMouseEnter(const MouseEvent& event) override { OnMouseEnterAndLook(event); }
    void OnMouseLeave(const MouseEvent& event) override { OnMouseLeaveAndLook(event); }
    void OnSetFocus() override { OnSetFocusAndLook(); }
    void OnKillFocus() override { OnKillFocusAndLook(); }
    void SetState(WidgetState state) override { SetStateAndLook(state); }

protected:
    explicit CLookWidget(CView& parent) : CWidget(parent) {}

    // Like `GetLook`, but the look-disabled flag counts as the disabled state.
    Look GetLookOrDimmed() const { return IsLookDisabled() ? Look::Disabled : GetLook(); }

    // The back colour of a look, on the widget's view. Only the normal look may make the view transparent again.
    void ShowBackColor(Look look);

    // Without a normal back colour of its own, the widget returns to the one that its view has now.
    void KeepViewBackColorAsNormal();

    void SetFrameColors(Color border, Color fill);

    // Reports the pointer's coming or going to the owner.
    void ReportPointerEnter() { Report(WIDGET_EVENT_POINTER_ENTER, TypedValue::From(uint32_t{0})); }
    void ReportPointerLeave() { Report(WIDGET_EVENT_POINTER_LEAVE, TypedValue::From(uint32_t{1})); }
};

// Colours of a look, where 0 leaves the view as it is.
void ApplyForeColor(CView& view, Color color);
void ApplyBackColor(CView& view, Color color);

// Takes 0 as transparent. A view that is transparent already is not given a cache for it.
void ReplaceBackColor(CView& view, Color color);

// Turns on the glow, the border and the fill of a widget's frame.
void ShowWholeFrame(CView& view);
