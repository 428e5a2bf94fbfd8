#include "gui/widgets/separator_painter.h"

#include "SkCanvas.h"
#include "SkGradientShader.h"
#include "SkPaint.h"

namespace {

// Fades from the paint's colour at (centerX, half the height) to `faded`.
void SetFade(SkPaint& paint, const CView& view, int32_t centerX, int32_t radius, Color faded) {
    if (radius > 0) {
        const SkColor colors[] = {paint.getColor(), faded};
        const int32_t centerY = view.Height() / 2;
        const SkPoint center = SkPoint::Make(SkIntToScalar(centerX), SkIntToScalar(centerY));
        paint.setShader(
            SkGradientShader::MakeRadial(center, SkIntToScalar(radius), colors, nullptr, 2, SkShader::kClamp_TileMode));
    }
}

// A line across the whole view, `offset` from its top or left edge.
void DrawRule(SkCanvas& canvas, const CView& view, bool vertical, int32_t offset, const SkPaint& paint) {
    const SkScalar across = SkIntToScalar(offset);
    if (vertical) {
        canvas.drawLine(across, 0, across, SkIntToScalar(view.Height()), paint);
    } else {
        canvas.drawLine(0, across, SkIntToScalar(view.Width()), across, paint);
    }
}

} // namespace

CSeparatorPainter::CSeparatorPainter(CView& parent, LineStyle style, bool vertical)
    : CUIObject(parent), m_style(style), m_vertical(vertical) {}

void CSeparatorPainter::OnPaint(SkCanvas& canvas) {
    const CView& view = GetView();
    const int32_t width = view.Width();
    const int32_t thickness = m_vertical ? width : view.Height();
    SkPaint paint;
    paint.setColor(view.ForeColor());
    paint.setStyle(SkPaint::kStroke_Style);

    switch (m_style) {
    case LineStyle::Hairline:
        DrawRule(canvas, view, m_vertical, thickness - 1, paint);
        return;
    case LineStyle::Solid:
        break;
    case LineStyle::BrightRight:
        SetFade(paint, view, width, width, SK_ColorTRANSPARENT);
        break;
    case LineStyle::BrightLeft:
        SetFade(paint, view, 0, width, SkColorSetA(view.ForeColor(), 0));
        break;
    case LineStyle::BrightMiddle:
        SetFade(paint, view, width / 2, width / 2, SK_ColorTRANSPARENT);
        break;
    default:
        return;
    }
    paint.setStrokeWidth(SkIntToScalar(std::max(thickness, 0)));
    DrawRule(canvas, view, m_vertical, thickness / 2, paint);
}
