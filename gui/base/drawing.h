#pragma once

// Small steps between the toolkit's types and Skia's.

#include "gui/base/geometry.h"

#include "SkBlurTypes.h"
#include "SkMatrix.h"
#include "SkRect.h"
#include "SkRefCnt.h"

class SkBitmap;
class SkCanvas;
class SkMaskFilter;

inline SkRect ToSkRect(const Rect& rect) {
    return SkRect::Make(SkIRect::MakeLTRB(rect.left, rect.top, rect.right, rect.bottom));
}

SkMatrix MakeRotation(int32_t degrees, Point pivot);

// Null for a radius that is not positive or an unknown style.
sk_sp<SkMaskFilter> MakeBlurFilter(int32_t radius, int32_t style = kNormal_SkBlurStyle);

// Draws the whole picture, which may be null, stretched over `target`.
void DrawStretched(SkCanvas& canvas, const SkBitmap* picture, const Rect& target);
