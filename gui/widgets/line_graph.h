#pragma once

#include "gui/app/timer_service.h"
#include "gui/widgets/fan_curve_drawing.h"
#include "gui/widgets/widget_defaults.h"
#include "gui/widgets/widget_properties.h"

// A small chart: a history with one sample to each pixel of its width, or the curve of a fan profile.
class CLineGraph final : public CWidget {
public:
    explicit CLineGraph(CView& parent) : CWidget(parent) {}

    // Moves the history one place to the left and puts the sample at its right end.
    void AppendSample(uint16_t sample);
    std::span<const uint16_t> GetSamples() const { return m_samples; }
    // The profile's points are in pixels.
    void SetProfile(const FAN_PROFILE_RECORD& profile);
    // Reports WIDGET_EVENT_TICK every `periodTicks` of 100 ms, so that the owner can bring the next sample.
    void StartTimer(uint32_t periodTicks);

    void ApplyProperties(PropertyList properties) override;
    CView* GetContentView() override { return &GetView(); }
    void OnPaint(SkCanvas& canvas) override;

private:
    void PaintProfile(SkCanvas& canvas) const;
    void PaintSamples(SkCanvas& canvas) const;

    std::vector<uint16_t> m_samples;
    GRAPH_OPTIONS m_options;
    FAN_PROFILE_RECORD m_profile{};
    Point m_offset;
    Color m_curveColor = WIDGET_ACCENT;
    CTimerHandle m_timer;
};
