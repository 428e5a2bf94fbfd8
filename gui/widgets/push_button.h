#pragma once

#include "gui/widgets/face_widget.h"

// Reports WIDGET_EVENT_CLICK, its gain and loss of the focus and, when asked to, the pointer's coming and going.
class CPushButton final : public CFaceWidget {
public:
    explicit CPushButton(CView& parent) : CFaceWidget(parent) {}

    // Shows a text without changing the value.
    void SetText(std::u16string_view text);

    void SetValue(TypedValue value) override;
    void Activate() override;
    void UpdateLook() override;
    void OnClick(const MouseEvent& event) override;
    void OnMouseEnter(const MouseEvent& event) override;
    void OnMouseLeave(const MouseEvent& event) override;
    bool HandleKey(uint32_t action) override { return HandleKeyWithActivate(action); }
    void OnSetFocus() override;
    void OnKillFocus() override;

private:
    void ApplyFaceProperty(const PROPERTY_LIST_ENTRY& property) override;
    void GrowToTextHeight();
    void DoClick();
    void ReportLeaveIfAsked();

    bool m_activateOnFocus = false;
    bool m_clickWithoutFocus = false;
    bool m_reportPointer = false;
};
