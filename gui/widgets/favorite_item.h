#pragma once

#include "gui/widgets/face_widget.h"

// The value of a favourite's WIDGET_EVENT_CLICK, a uint32_t.
// Besides these requests, it reports WIDGET_EVENT_ROW_FOCUS when it takes the focus.
enum FAVORITE_REQUEST : uint32_t {
    FAVORITE_REQUEST_REMOVE = 0, // Delete, or a click on the marker at the right end
    FAVORITE_REQUEST_OPEN = 3,   // F4, the middle button, or `Activate`
};

// An entry of the favourites list, which shows a remove marker while the pointer is over it.
class CFavoriteItem final : public CFaceWidget {
public:
    explicit CFavoriteItem(CView& parent);

    void SetValue(TypedValue value) override;
    void Activate() override;
    void UpdateLook() override;
    void OnClick(const MouseEvent& event) override;
    void OnMiddleDown(const MouseEvent& event) override;
    void OnMouseEnter(const MouseEvent& event) override;
    void OnMouseLeave(const MouseEvent& event) override;
    bool HandleKey(uint32_t action) override;
    void OnSetFocus() override;
    void OnKillFocus() override;

private:
    void ApplyFaceProperty(const PROPERTY_LIST_ENTRY& property) override;
    void Request(FAVORITE_REQUEST request);
    bool IsInRemoveArea(const MouseEvent& event) const;
    bool IsOverMarker(const MouseEvent& event) const;
    void ShowMarker(bool shown);

    CView& m_marker;
    uint16_t m_markerIcon = 0;
    uint16_t m_markerHotIcon = 0;
    bool m_markerHot = false;
};
