#pragma once

#include "gui/widgets/look_widget.h"

// A picture that is exchanged with a short transition. It reports WIDGET_EVENT_CLICK.
class CImageSwitch final : public CLookWidget {
public:
    explicit CImageSwitch(CView& parent);

    void SetImageId(uint16_t id);
    // The new picture widens from nothing instead of sliding in from the right.
    void SetGrow(bool grow) { m_grow = grow; }
    // Plays the transition to the present picture. One that is under way is completed first.
    void Animate();

    void ApplyProperties(PropertyList properties) override;
    CView* GetContentView() override { return &GetView(); }
    void UpdateLook() override;
    void OnClick(const MouseEvent& event) override;
    void OnWidthChanged() override;
    void OnHeightChanged() override;

private:
    void OnSwitchStep(double progress);
    void OnSwitchEnd();

    CView& m_back;
    CView& m_front;
    CAnimation m_animation;
    Rect m_home; // of the front view, during a transition
    bool m_grow = false;
};
