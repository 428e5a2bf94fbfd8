#include "gui/widgets/image_check_box.h"

namespace {

constexpr Look UNCHECKED = Look::Normal;
constexpr Look UNCHECKED_HIGHLIGHTED = Look::Focused;
constexpr Look CHECKED = Look::Hover;
constexpr Look CHECKED_HIGHLIGHTED = Look::HoverFocused;

} // namespace

void CImageCheckBox::Activate() {
    const CViewHold hold(&GetView());
    Report(WIDGET_EVENT_CLICK);
    UpdateLook();
}

void CImageCheckBox::OnClick(const MouseEvent&) {
    if (IsEnabled()) {
        Activate();
    }
}

void CImageCheckBox::UpdateLook() {
    switch (GetLookOrDimmed()) {
    case Look::Normal:
    case Look::Disabled:
        ShowPicture(m_base, m_checked ? CHECKED : UNCHECKED);
        HideOverlay();
        break;
    case Look::Hover:
    case Look::HoverFocused:
        if (HasHoverPicture()) {
            ShowPicture(m_base, m_checked ? CHECKED_HIGHLIGHTED : UNCHECKED_HIGHLIGHTED);
            HideOverlay();
        }
        break;
    case Look::Focused:
        ShowPicture(m_base, m_checked ? CHECKED : UNCHECKED_HIGHLIGHTED);
        if (m_checked) {
            ShowPicture(m_overlay, UNCHECKED_HIGHLIGHTED);
        } else {
            HideOverlay();
        }
        break;
    }
}

void CImageCheckBox::ShowPicture(CView& view, Look slot) {
    ImageReference{.set = Style(Look::Normal).image.set, .id = Style(slot).image.id}.ShowOn(view);
}
