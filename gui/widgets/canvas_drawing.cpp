#include "gui/widgets/canvas_drawing.h"

#include "gui/image/image_cache.h"

#include "SkBitmap.h"
#include "SkCanvas.h"
#include "SkPaint.h"

void FillRect(SkCanvas& canvas, const Rect& area, Color color) {
    SkPaint paint;
    paint.setColor(color);
    canvas.drawIRect(SkIRect::MakeLTRB(area.left, area.top, area.right, area.bottom), paint);
}

void DrawPolyline(SkCanvas& canvas, std::span<const Point> points, Color color, int32_t width) {
    std::vector<SkPoint> corners;
    corners.reserve(points.size());
    for (const Point& point : points) {
        corners.push_back(SkPoint::Make(SkIntToScalar(point.x), SkIntToScalar(point.y)));
    }
    SkPaint paint;
    paint.setColor(color);
    paint.setStrokeWidth(SkIntToScalar(width));
    canvas.drawPoints(SkCanvas::kPolygon_PointMode, corners.size(), corners.data(), paint);
}

void DrawPictureOverView(SkCanvas& canvas, const CView& view, const EFI_GUID& imageSet, uint16_t id) {
    if (const SkBitmap* picture = CImageCache::GetInstance().GetByResource(imageSet, id)) {
        SkPaint paint;
        paint.setAntiAlias(true);
        paint.setFilterQuality(kLow_SkFilterQuality);
        canvas.drawBitmapRect(*picture, SkRect::MakeIWH(view.Width(), view.Height()), &paint);
    }
}

void RotateAboutCenter(SkCanvas& canvas, const CView& view, int32_t degrees) {
    SkMatrix rotation;
    rotation.setRotate(SkIntToScalar(degrees), SkScalarHalf(SkIntToScalar(view.Width())),
                       SkScalarHalf(SkIntToScalar(view.Height())));
    canvas.concat(rotation);
}
