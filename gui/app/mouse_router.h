#pragma once

#include "gui/app/focus_manager.h"
#include "gui/app/input.h"
#include "gui/base/geometry.h"
#include "gui/view/ui_object.h"

#include <optional>

// Turns pointer reports into hover, capture and click events of the view under the pointer.
class CMouseRouter final : public CMouseHandler {
public:
    // The first call registers the router and its focus manager with the application.
    static CMouseRouter& GetInstance();

    void SetRoot(CView* root);
    CFocusManager& GetFocusManager() { return m_focusManager; }

    void OnMove(int32_t x, int32_t y) override;
    void OnLeftDown(int32_t x, int32_t y) override;
    void OnLeftUp(int32_t x, int32_t y) override;
    void OnRightDown(int32_t x, int32_t y) override;
    void OnRightUp(int32_t x, int32_t y) override;
    void OnMiddleDown(int32_t x, int32_t y) override;
    void ResetHover() override;
    void OnViewsChanged(int32_t x, int32_t y) override;
    void CancelClick() override { m_pressPosition.reset(); }

private:
    CMouseRouter();
    CView* HitTest(int32_t x, int32_t y) const;
    bool IsClick(int32_t x, int32_t y) const;
    void DeliverClick(CView& pressed, MouseEvent click, Point position);
    bool EndsDoubleClick(int32_t x, int32_t y) const;
    void LeaveHovered(int32_t x, int32_t y, const CView* hit);

    WeakRef<CView> m_root;
    WeakRef<CView> m_captured;
    WeakRef<CView> m_hovered;
    std::optional<Point> m_pressPosition;
    // Where the click that may begin a double click was, and when what it did was done.
    std::optional<Point> m_firstClickPosition;
    uint64_t m_firstClickDoneMs = 0;
    bool m_firstClickAwaitsPaint = false;
    // Counts the clicks, so that one that ran a modal loop knows whether clicks were made in it.
    uint64_t m_clickCount = 0;
    CFocusManager m_focusManager;
};
