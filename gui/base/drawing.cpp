#include "gui/base/drawing.h"

#include "SkBlurMaskFilter.h"
#include "SkCanvas.h"

SkMatrix MakeRotation(int32_t degrees, Point pivot) {
    SkMatrix matrix;
    matrix.setRotate(static_cast<float>(degrees), static_cast<float>(pivot.x), static_cast<float>(pivot.y));
    return matrix;
}

sk_sp<SkMaskFilter> MakeBlurFilter(int32_t radius, int32_t style) {
    if (radius <= 0 || style < 0 || style > kLastEnum_SkBlurStyle) {
        return nullptr;
    }
    return SkBlurMaskFilter::Make(static_cast<SkBlurStyle>(style),
                                  SkBlurMaskFilter::ConvertRadiusToSigma(static_cast<float>(radius)));
}

void DrawStretched(SkCanvas& canvas, const SkBitmap* picture, const Rect& target) {
    if (!picture) {
        return;
    }
    // Icons fall apart when rows are simply dropped, but filtering a backdrop would cost several frames.
    constexpr int32_t MOST_FILTERED_PIXELS = 256 * 256;
    const bool resized = picture->width() != target.Width() || picture->height() != target.Height();
    const bool small = int64_t{target.Width()} * target.Height() <= MOST_FILTERED_PIXELS;

    SkPaint paint;
    paint.setFilterQuality(resized && small ? kLow_SkFilterQuality : kNone_SkFilterQuality);
    canvas.drawBitmapRect(*picture, ToSkRect(target), &paint);
}
