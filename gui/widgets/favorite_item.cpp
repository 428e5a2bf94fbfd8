#include "gui/widgets/favorite_item.h"

#include "core/text/key_map.h"
#include "platform/uefi/console.h"

namespace {

constexpr int32_t MARKER_SIZE = 10;
constexpr int32_t MARKER_MARGIN = 5;
constexpr int32_t REMOVE_AREA_WIDTH = 23;
constexpr uint8_t SELECTED_FACE_ALPHA = 100;

} // namespace

CFavoriteItem::CFavoriteItem(CView& parent) : CFaceWidget(parent), m_marker(CView::Create(GetInnerView())) {}

void CFavoriteItem::ApplyFaceProperty(const PROPERTY_LIST_ENTRY& property) {
    switch (property.Code) {
    case PROP_AUTO_HEIGHT:
        GetTextView().SetAutoHeight(property.Value.AsBool());
        break;
    case PROP_FAV_MARKER_ICON:
        m_markerIcon = property.Value.AsId();
        break;
    case PROP_FAV_MARKER_ICON_HOT:
        m_markerHotIcon = property.Value.AsId();
        m_marker.SetSize(MARKER_SIZE, MARKER_SIZE);
        break;
    default:
        CFaceWidget::ApplyFaceProperty(property);
    }
}

void CFavoriteItem::SetValue(TypedValue value) {
    CWidget::SetValue(std::move(value));
    const auto text = FormatTypedValue(GetValue(), GetDisplayStyle());
    if (!text) {
        return;
    }
    if (!HasIconBesideText()) {
        ShowTextAlone(*text);
    } else if (m_face.AutoSizeEnabled()) {
        ShowTextBesideIcon(*text);
    }
    const CView& inner = GetInnerView();
    m_marker.SetPosition(inner.Width() - m_marker.Width() - MARKER_MARGIN, inner.Height() / 2 - m_marker.Height() / 2);
}

void CFavoriteItem::UpdateLook() {
    const Look look = GetLook();
    const bool hovered = look == Look::Hover || look == Look::HoverFocused;
    Look iconLook = hovered ? Look::Hover : look;
    if (look == Look::Normal && IsSelected()) {
        ShowSelectedLook(Style(Look::Focused).textColor);
        m_face.SetAlpha(SELECTED_FACE_ALPHA);
        iconLook = Look::Focused;
    } else {
        ShowLook(look);
    }
    if (HasIconBesideText()) {
        ShowIcon(iconLook);
    }
    if (look != Look::Disabled) {
        ShowMarker(hovered);
    }
}

void CFavoriteItem::ShowMarker(bool shown) {
    if (m_markerIcon == 0 || m_markerHotIcon == 0) {
        return;
    }
    m_marker.SetShowImage(shown);
    if (shown) {
        m_marker.SetImageResource(Style(Look::Hover).icon.set, m_markerHot ? m_markerHotIcon : m_markerIcon);
    }
}

void CFavoriteItem::Request(FAVORITE_REQUEST request) {
    Report(WIDGET_EVENT_CLICK, TypedValue::From(request));
}

void CFavoriteItem::Activate() {
    const CViewHold hold(&GetView());
    Request(FAVORITE_REQUEST_OPEN);
    UpdateLook();
}

bool CFavoriteItem::IsInRemoveArea(const MouseEvent& event) const {
    const CView& inner = GetInnerView();
    return event.x > inner.Width() - REMOVE_AREA_WIDTH && event.x <= inner.Width() && event.y > 0 &&
           event.y <= inner.Height();
}

bool CFavoriteItem::IsOverMarker(const MouseEvent& event) const {
    const int32_t right = GetInnerView().Width() - MARKER_MARGIN;
    const int32_t middle = GetInnerView().Height() / 2;
    return event.x > right - MARKER_SIZE && event.x <= right && event.y > middle - MARKER_SIZE / 2 &&
           event.y <= middle + MARKER_SIZE;
}

void CFavoriteItem::OnClick(const MouseEvent& event) {
    if (IsEnabled() && IsInRemoveArea(event)) {
        Request(FAVORITE_REQUEST_REMOVE);
    }
}

void CFavoriteItem::OnMiddleDown(const MouseEvent& event) {
    if (IsEnabled() && !IsInRemoveArea(event)) {
        Activate();
    }
}

void CFavoriteItem::OnMouseEnter(const MouseEvent& event) {
    if (!IsEnabled() || (IsHovered() && IsOverMarker(event) == m_markerHot)) {
        return;
    }
    m_markerHot = IsOverMarker(event);
    CWidget::OnMouseEnter(event);
    UpdateLook();
    CUIObject::OnMouseEnter(event);
}

void CFavoriteItem::OnMouseLeave(const MouseEvent& event) {
    if (IsEnabled()) {
        m_markerHot = false;
        OnMouseLeaveAndLook(event);
        CUIObject::OnMouseLeave(event);
    }
}

bool CFavoriteItem::HandleKey(uint32_t action) {
    if (action == ACTION_SELECT) {
        return true;
    }
    switch (GetKeyScanCode()) {
    case SCAN_F4:
        Request(FAVORITE_REQUEST_OPEN);
        return true;
    case SCAN_DELETE:
        Request(FAVORITE_REQUEST_REMOVE);
        return true;
    default:
        return CWidget::HandleKey(action);
    }
}

void CFavoriteItem::OnSetFocus() {
    OnSetFocusAndLook();
    // The owner may tell about the question that the user has reached, as it does for a row.
    Report(WIDGET_EVENT_ROW_FOCUS, TypedValue::From(uint32_t{WIDGET_EVENT_ROW_FOCUS}));
}

void CFavoriteItem::OnKillFocus() {
    m_markerHot = false;
    OnKillFocusAndLook();
}
