#pragma once

#include "gui/view/view.h"

// Lines the visible children up along one axis and leaves their other coordinate alone.
class CLinearLayout : public CLayoutManager {
public:
    explicit CLinearLayout(bool vertical = true) : m_vertical(vertical) {}

    void Layout(CView& view) override;

    void SetVertical(bool vertical) { m_vertical = vertical; }
    void SetStart(int32_t start) { m_start = start; }
    void SetSpacing(int32_t spacing) { m_spacing = spacing; }

private:
    bool m_vertical;
    int32_t m_start = 0;
    int32_t m_spacing = 0;
};
