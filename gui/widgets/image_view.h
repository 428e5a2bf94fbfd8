#pragma once

#include "gui/widgets/look_widget.h"

// A picture, with an optional second one over it while the pointer is there. Clicks go on to the parent.
class CImageView : public CLookWidget {
public:
    explicit CImageView(CView& parent);

    void ApplyProperties(PropertyList properties) override;
    CView* GetContentView() override { return &m_base; }
    void UpdateLook() override;
    void OnWidthChanged() override;
    void OnHeightChanged() override;

protected:
    bool HasHoverPicture() const { return Style(Look::Hover).image.IsSet(); }
    void HideOverlay();

    CView& m_base;
    CView& m_overlay;
};
