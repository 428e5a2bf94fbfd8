#pragma once

#include "gui/widget_base/widget.h"

// A horizontal progress bar.
class CLevelBar final : public CWidget {
public:
    explicit CLevelBar(CView& parent);

    // The value is a uint32_t percentage.
    void SetValue(TypedValue value) override { SetValue(std::move(value), 0); }
    // The value is a uint32_t share of `base`; base 0 stands for 100.
    void SetValue(TypedValue value, uint32_t base);
    const CView& GetBarView() const { return m_bar; }

    void ApplyProperties(PropertyList properties) override;
    CView* GetContentView() override { return &GetView(); }
    void OnWidthChanged() override;
    void OnHeightChanged() override;

private:
    CView& m_bar;
};
