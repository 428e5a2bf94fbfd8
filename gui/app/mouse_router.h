#pragma once

#include "gui/app/focus_manager.h"
#include "gui/app/input.h"
#include "gui/base/geometry.h"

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
    void CancelClick() override { m_pressPosition.reset(); }

private:
    CMouseRouter();
    CView* HitTest(int32_t x, int32_t y) const;
    bool IsClick(int32_t x, int32_t y) const;

    WeakRef<CView> m_root;
    WeakRef<CView> m_captured;
    WeakRef<CView> m_hovered;
    std::optional<Point> m_pressPosition;
    CFocusManager m_focusManager;
};
