#include "gui/widgets/line_graph.h"

#include "gui/widgets/canvas_drawing.h"

#include "SkCanvas.h"
#include "SkPath.h"

namespace {

constexpr Color HISTORY_COLOR = 0x77FFFFFF;

} // namespace

void CLineGraph::ApplyProperties(PropertyList properties) {
    CWidget::ApplyProperties(properties);
    for (const PROPERTY_LIST_ENTRY& property : properties) {
        const auto& [code, value] = property;
        if (code == PROP_WIDTH) {
            m_samples.resize(static_cast<size_t>(std::max(value.AsInt(), 0)));
        } else if (code == PROP_GRAPH_OPTIONS && value.AsRecord<GRAPH_OPTIONS>()) {
            m_options = *value.AsRecord<GRAPH_OPTIONS>();
        } else if (code == PROP_GRAPH_CURVE_COLOR) {
            m_curveColor = value.AsColor();
        } else {
            ApplyCurveProperty(property, m_profile, m_offset);
        }
    }
    GetView().SetShowImage(true);
}

void CLineGraph::AppendSample(uint16_t sample) {
    if (!m_samples.empty()) {
        m_samples.erase(m_samples.begin());
        m_samples.push_back(sample);
        GetView().Invalidate();
    }
}

void CLineGraph::SetProfile(const FAN_PROFILE_RECORD& profile) {
    m_profile = profile;
    GetView().Invalidate();
}

void CLineGraph::StartTimer(uint32_t periodTicks) {
    m_timer = CTimerService::GetInstance().AddCallbackTimer(GetView(), periodTicks,
                                                            [this] { InvokeCallback(WIDGET_EVENT_TICK); });
}

void CLineGraph::OnPaint(SkCanvas& canvas) {
    CWidget::OnPaint(canvas);
    if (m_options.showProfile) {
        PaintProfile(canvas);
    } else if (m_options.fullScale != 0 && !m_samples.empty()) {
        PaintSamples(canvas);
    }
}

void CLineGraph::PaintProfile(SkCanvas& canvas) const {
    const FAN_CURVE* curve = FanCurveOfMode(m_profile, m_profile.Mode);
    if (!curve) {
        return;
    }
    CurvePoints points = PointsOfCurve(*curve);
    // A manual curve runs level up to the first point that the user can move.
    if (m_profile.Mode == FAN_MODE_MANUAL) {
        points[0].y = points[1].y;
    }
    DrawPolyline(canvas, TraceCurve(*this, points, m_offset), m_curveColor, 0);
}

void CLineGraph::PaintSamples(SkCanvas& canvas) const {
    const int32_t height = GetView().Height();
    std::vector<Point> line;
    SkPath areaBelow;
    areaBelow.moveTo(0, SkIntToScalar(height));
    for (const uint16_t sample : m_samples) {
        line.push_back({static_cast<int32_t>(line.size()), height - height * sample / m_options.fullScale});
        areaBelow.lineTo(SkIntToScalar(line.back().x), SkIntToScalar(line.back().y));
    }
    areaBelow.lineTo(SkIntToScalar(line.back().x), SkIntToScalar(height));
    areaBelow.close();

    canvas.save();
    canvas.clipPath(areaBelow);
    DrawPictureOverView(canvas, GetView(), Style(Look::Normal).image.set, GRAPH_FILL_IMAGE_ID);
    canvas.restore();
    DrawPolyline(canvas, line, HISTORY_COLOR, 0);
}
