#pragma once

#include "gui/text/text_element.h"
#include "gui/widget_base/widget.h"

// A round dial from 0 to 900 with two needle pictures and the value as text. Its angles count clockwise from three
// o'clock, and it has no ticks unless the end angle lies beyond the start angle.
class CScale final : public CWidget {
public:
    explicit CScale(CView& parent);

    int32_t GetNeedleAngle() const { return m_firstNeedle.Rotation(); }

    void ApplyProperties(PropertyList properties) override;
    void SetValue(TypedValue value) override;
    CView* GetContentView() override { return &GetView(); }
    void OnPaint(SkCanvas& canvas) override;
    void OnWidthChanged() override;
    void OnHeightChanged() override;

private:
    void DrawTick(SkCanvas& canvas, bool major) const;
    void DrawNumber(SkCanvas& canvas, int32_t number) const;
    float GetRingTop() const;

    CView& m_firstNeedle;
    CView& m_secondNeedle;
    CTextElement& m_valueText;
    ImageReference m_facePicture;
    ImageReference m_firstNeedlePicture;
    ImageReference m_secondNeedlePicture;
    int32_t m_startAngle = 0;
    int32_t m_endAngle = 0;
};
