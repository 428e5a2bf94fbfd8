#include "gui/widgets/scale.h"

#include "gui/widgets/canvas_drawing.h"
#include "gui/widgets/picture_codes.h"
#include "gui/widgets/widget_defaults.h"
#include "gui/widgets/widget_properties.h"
#include "platform/format.h"

#include "SkCanvas.h"
#include "SkPaint.h"

namespace {

constexpr int32_t FULL_SCALE = 900;
constexpr int32_t FULL_CIRCLE = 360;
constexpr int32_t TOP_TO_ZERO_ANGLE = 90; // ticks and needles are drawn pointing up
constexpr int32_t TICK_DEGREES = 6;
constexpr int32_t MAJOR_TICK_DEGREES = 30;
constexpr float RING_FACTOR = 0.8f;
constexpr int32_t NEEDLE_PIVOT = 100;
constexpr double VALUE_TEXT_POSITION = 0.57;
constexpr int32_t NUMBER_SIZE = 10;
constexpr float NUMBER_BELOW_TICK = 20.0f;

struct TickStyle {
    float width;
    float length;
    Color color;
};

constexpr TickStyle MAJOR_TICK = {3, 8, 0xFFD06515};
constexpr TickStyle MINOR_TICK = {2, 5, WIDGET_DARK_GRAY};

} // namespace

CScale::CScale(CView& parent)
    : CWidget(parent), m_firstNeedle(CView::Create(GetInnerView())), m_secondNeedle(CView::Create(GetInnerView())),
      m_valueText(CreateObject<CTextElement>(GetInnerView())) {
    m_valueText.GetView().SetAutoSizeEnabled(true);
    m_valueText.GetView().SetForeColor(WIDGET_DARK_GRAY);
    m_valueText.GetView().SetHAlign(ALIGN_CENTER);
    m_valueText.SetText(u"0");
}

void CScale::ApplyProperties(PropertyList properties) {
    CWidget::ApplyProperties(properties);
    for (const PROPERTY_LIST_ENTRY& property : properties) {
        if (property.Code == PROP_SCALE_START_ANGLE) {
            m_startAngle = property.Value.AsInt();
        } else if (property.Code == PROP_SCALE_END_ANGLE) {
            m_endAngle = property.Value.AsInt();
        }
        ApplyPictureCode(m_facePicture, property, {PROP_SCALE_FACE_FILE, PROP_SCALE_FACE_SET, PROP_SCALE_FACE_ID});
        ApplyPictureCode(m_firstNeedlePicture, property,
                         {PROP_SCALE_FIRST_NEEDLE_FILE, PROP_SCALE_FIRST_NEEDLE_SET, PROP_SCALE_FIRST_NEEDLE_ID});
        ApplyPictureCode(m_secondNeedlePicture, property,
                         {PROP_SCALE_SECOND_NEEDLE_FILE, PROP_SCALE_SECOND_NEEDLE_SET, PROP_SCALE_SECOND_NEEDLE_ID});
    }
    m_facePicture.ShowOn(GetView());
    m_firstNeedlePicture.ShowOn(m_firstNeedle);
    m_secondNeedlePicture.ShowOn(m_secondNeedle);
    GetView().Invalidate();
}

void CScale::SetValue(TypedValue value) {
    CWidget::SetValue(std::move(value));
    const double sweep = static_cast<double>(m_endAngle - m_startAngle) * GetValue().As<uint16_t>() / FULL_SCALE;
    const auto angle = static_cast<int32_t>(m_startAngle + TOP_TO_ZERO_ANGLE + sweep);
    m_firstNeedle.SetRotation(angle);
    m_secondNeedle.SetRotation(angle);

    const auto* range = std::get_if<NumberRange>(&GetData());
    const NumberFormat format = range ? range->format : NUMBER_FORMAT_SIGNED;
    if (const auto text = FormatTypedValue(GetValue(), GetDisplayStyle(), format)) {
        m_valueText.SetText(*text);
    }
}

void CScale::OnWidthChanged() {
    CWidget::OnWidthChanged();
    for (CView* needle : {&m_firstNeedle, &m_secondNeedle}) {
        needle->SetWidth(GetInnerView().Width());
        needle->SetPivotX(NEEDLE_PIVOT);
    }
    m_valueText.GetView().SetX(static_cast<int32_t>(GetInnerView().Width() * VALUE_TEXT_POSITION));
}

void CScale::OnHeightChanged() {
    CWidget::OnHeightChanged();
    for (CView* needle : {&m_firstNeedle, &m_secondNeedle}) {
        needle->SetHeight(GetInnerView().Height());
        needle->SetPivotY(NEEDLE_PIVOT);
    }
    m_valueText.GetView().SetY(static_cast<int32_t>(GetInnerView().Height() * VALUE_TEXT_POSITION));
}

void CScale::OnPaint(SkCanvas& canvas) {
    const int32_t sweep = m_endAngle - m_startAngle;
    if (sweep <= 0) {
        return;
    }
    const SkAutoCanvasRestore restore(&canvas, true);
    RotateAboutCenter(canvas, GetView(), TOP_TO_ZERO_ANGLE + m_startAngle);
    for (int32_t angle = 0; angle <= std::min(sweep, FULL_CIRCLE); angle += TICK_DEGREES) {
        const bool major = angle % MAJOR_TICK_DEGREES == 0;
        DrawTick(canvas, major);
        // After a full circle the last number would lie on the first.
        if (major && angle != FULL_CIRCLE) {
            DrawNumber(canvas, FULL_SCALE * angle / sweep);
        }
        RotateAboutCenter(canvas, GetView(), TICK_DEGREES);
    }
}

float CScale::GetRingTop() const {
    return static_cast<float>(GetView().Height()) * (1 - RING_FACTOR) / 2;
}

void CScale::DrawTick(SkCanvas& canvas, bool major) const {
    const TickStyle& tick = major ? MAJOR_TICK : MINOR_TICK;
    SkPaint paint;
    paint.setAntiAlias(true);
    paint.setStrokeWidth(tick.width);
    paint.setColor(tick.color);
    const int32_t middle = GetView().Width() / 2;
    const SkScalar x = SkIntToScalar(middle);
    canvas.drawLine(x, GetRingTop(), x, GetRingTop() + tick.length, paint);
}

void CScale::DrawNumber(SkCanvas& canvas, int32_t number) const {
    const TextFont font = {.id = GetFont().id, .size = NUMBER_SIZE};
    const std::u16string text = FormatText(u"%d", number);
    const auto width = static_cast<float>(GetView().Width());
    const float left = (width - static_cast<float>(MeasureTextWidth(text, font))) / 2;
    const float top = GetRingTop() + MAJOR_TICK.length + NUMBER_BELOW_TICK + GetFontMetrics(font).ascent;

    CTextLayout layout;
    layout.SetText(text, font);
    layout.SetBox({left, top, width, top + static_cast<float>(GetView().Height())});
    SkPaint paint;
    paint.setAntiAlias(true);
    paint.setColor(WIDGET_DARK_GRAY);
    layout.Draw(canvas, paint);
}
