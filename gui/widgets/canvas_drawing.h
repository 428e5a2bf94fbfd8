// Drawing steps for the widgets that paint by hand.
#pragma once

#include "gui/view/view.h"

void FillRect(SkCanvas& canvas, const Rect& area, Color color);

// Without anti-aliasing. Width 0 gives a hairline.
void DrawPolyline(SkCanvas& canvas, std::span<const Point> points, Color color, int32_t width);

// Stretches a picture of an image set over the whole view. A missing picture draws nothing.
void DrawPictureOverView(SkCanvas& canvas, const CView& view, const EFI_GUID& imageSet, uint16_t id);

// Turns the canvas clockwise about the middle of the view.
void RotateAboutCenter(SkCanvas& canvas, const CView& view, int32_t degrees);
