#pragma once

#include "gui/widget_base/widget.h"

// A horizontal rule through the middle of the widget, in its text colour.
class CSeparator final : public CWidget {
public:
    explicit CSeparator(CView& parent);

    void ApplyProperties(PropertyList properties) override;
    CView* GetContentView() override { return &m_line; }
    void OnWidthChanged() override;
    void OnHeightChanged() override;

private:
    CView& m_line;
};
