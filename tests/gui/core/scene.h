// One of everything that the toolkit draws. The host compares it with a reference picture, and the guest shows it.
#pragma once

#include "gui/base/drawing.h"
#include "gui/text/text_element.h"
#include "gui/widget_base/widget.h"

#include "SkCanvas.h"
#include "SkGradientShader.h"

inline constexpr Rect SCENE_AREA{0, 0, 640, 360};

// Paints with the canvas directly, and therefore has to declare that its view has content.
class GradientPainter final : public CUIObject {
public:
    explicit GradientPainter(CView& parent) : CUIObject(parent) { GetView().SetHasContent(true); }

    void OnPaint(SkCanvas& canvas) override {
        const SkColor colors[] = {0xFFFF8000, 0xFF002040};
        SkPaint paint;
        // Center and radius fit the 100 by 100 view that the scene gives it. Clamping fills the
        // corners with the outer color, which is also the page's, so the disc fades into the page.
        paint.setShader(SkGradientShader::MakeRadial({50, 50}, 50, colors, nullptr, 2, SkShader::kClamp_TileMode));
        canvas.drawPaint(paint);
    }
};

// Fills the parent with one page and puts the samples on it. Views created later lie over earlier
// ones, which the overlapping squares depend on.
inline void BuildScene(CView& parent) {
    // Returns the view it was given, so that a color can be set in the same statement.
    const auto place = [](CView& view, int32_t x, int32_t y, int32_t width, int32_t height) -> CView& {
        view.SetPosition(x, y);
        view.SetSize(width, height);
        return view;
    };
    CView& page = place(CView::Create(parent), 0, 0, parent.Width(), parent.Height());
    page.SetBackColor(0xFF002040);

    place(CreateObject<GradientPainter>(page).GetView(), 20, 20, 100, 100);

    CWidget& framed = CreateObject<CWidget>(page);
    framed.Frame() = {.fillColor = 0x33FFFFFF, .borderColor = 0xFFFFFFFF, .glowColor = 0xFF1CECFE};
    const PROPERTY_LIST_ENTRY frameParts[] = {{PROP_DRAW_GLOW, true}, {PROP_DRAW_BORDER, true}, {PROP_DRAW_FILL, true}};
    framed.ApplyProperties(frameParts);
    place(framed.GetView(), 140, 20, 100, 100);

    place(CView::Create(page), 260, 20, 70, 70).SetBackColor(0xFF0000FF);
    // Overlaps the blue square by 40 by 40 pixels, so the picture shows red at about half strength
    // over both blue and the page.
    CView& translucent = place(CView::Create(page), 290, 50, 70, 70);
    translucent.SetBackColor(0xFFFF0000);
    translucent.SetAlpha(128);

    CView& rotated = place(CView::Create(page), 390, 60, 100, 20);
    rotated.SetBackColor(0xFF00C000);
    // The pivot is the middle of the 100 by 20 bar, so the bar turns in place.
    rotated.SetPivotX(50);
    rotated.SetPivotY(10);
    rotated.SetRotation(45);

    CView& picture = place(CView::Create(page), 520, 22, 96, 96);
    picture.SetImageResource(GUI_IMAGE_SET_GUID, PICTURE_CURSOR_HAND);
    picture.SetShowImage(true);

    int32_t y = 140;
    for (const char16_t* line : {u"Setup \x1b[;31;m45°C\x1b[;45;m ←↑→↓ Größe, français, español", u"Настройки системы",
                                 u"系统设置 系統設定", u"システムの設定", u"시스템 설정"}) {
        CTextElement& text = CreateObject<CTextElement>(page);
        // The exchange hands out the old y and moves on by 40: the five lines start at 140, 180,
        // 220, 260 and 300 and end at 340, inside the 360 of the scene.
        place(text.GetView(), 20, std::exchange(y, y + 40), 600, 40).SetForeColor(0xFFFFFFFF);
        text.SetFontSize(24);
        text.SetText(line);
    }
}
