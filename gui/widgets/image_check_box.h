#pragma once

#include "gui/widgets/image_view.h"

// A check box made of four pictures of one image set:
//   PROP_IMAGE_ID          unchecked       PROP_IMAGE_ID_FOCUSED         unchecked and highlighted; also the focus mark
//   PROP_IMAGE_ID_HOVER    checked         PROP_IMAGE_ID_HOVER_FOCUSED   checked and highlighted
// It reports WIDGET_EVENT_CLICK and leaves it to its owner to flip the flag.
class CImageCheckBox final : public CImageView {
public:
    explicit CImageCheckBox(CView& parent) : CImageView(parent) {}

    bool IsChecked() const { return m_checked; }
    // Shows with the next update of the look, which follows every report.
    void SetChecked(bool checked) { m_checked = checked; }

    void Activate() override;
    void UpdateLook() override;
    void OnClick(const MouseEvent& event) override;
    bool HandleKey(uint32_t action) override { return HandleKeyWithActivate(action); }

private:
    void ShowPicture(CView& view, Look slot);

    bool m_checked = false;
};
