#include "gui/widgets/rotating_image.h"

#include "gui/widgets/canvas_drawing.h"

#include "SkCanvas.h"

namespace {

constexpr uint32_t DEFAULT_PERIOD_MS = 50;
constexpr std::array<uint32_t, 6> PERIOD_MS_BY_MODE = {33, 33, 33, 33, 500, 62};
constexpr int32_t DEGREES_PER_TICK = 24;
constexpr int32_t FULL_TURN_DEGREES = 360;
constexpr uint16_t LONG_SEQUENCE_FRAMES = 10;
constexpr uint16_t SHORT_SEQUENCE_FRAMES = 6;

struct FrameSequence {
    uint16_t firstId;
    uint16_t count;
};

constexpr FrameSequence GetSequence(bool isLong) {
    return isLong ? FrameSequence{PICTURE_FAN_LONG_FRAMES, LONG_SEQUENCE_FRAMES}
                  : FrameSequence{PICTURE_FAN_SHORT_FRAMES, SHORT_SEQUENCE_FRAMES};
}

} // namespace

CRotatingImage::CRotatingImage(CView& parent) : CWidget(parent), m_animation(GetView(), DEFAULT_PERIOD_MS) {
    m_animation.SetPingPong(true);
    m_animation.onEnd = [this] { OnTick(); };
}

void CRotatingImage::SetRotatingPicture(uint16_t id) {
    m_rotatingPicture = id;
    GetView().Invalidate();
}

void CRotatingImage::SetStillPicture(uint16_t id) {
    m_stillPicture = id;
    GetView().Invalidate();
}

void CRotatingImage::SetMode(uint8_t mode) {
    if (mode >= PERIOD_MS_BY_MODE.size()) {
        return;
    }
    m_animation.SetDuration(PERIOD_MS_BY_MODE[mode]);
    if (mode == ROTATION_MODE_FAST_FAN || mode == ROTATION_MODE_SLOW_FAN) {
        m_longSequence = mode == ROTATION_MODE_SLOW_FAN;
        m_frame %= GetSequence(m_longSequence).count;
    }
}

void CRotatingImage::SetRunning(bool running) {
    m_tickCount = 0;
    if (running) {
        m_animation.Start();
    } else {
        m_angle = 0;
        m_animation.Stop();
    }
    GetView().Invalidate();
}

void CRotatingImage::OnTick() {
    ++m_tickCount;
    if (m_onTick) {
        m_onTick(m_tickCount);
    }
    m_angle = (m_angle + DEGREES_PER_TICK) % FULL_TURN_DEGREES;
    m_frame = (m_frame + 1) % GetSequence(m_longSequence).count;
    GetView().Invalidate();
}

uint16_t CRotatingImage::GetShownPicture() const {
    if (m_rotatingPicture != 0) {
        return m_rotatingPicture;
    }
    if (m_stillPicture != 0) {
        return m_stillPicture;
    }
    const FrameSequence sequence = GetSequence(m_longSequence);
    return sequence.firstId + sequence.count - 1 - m_frame;
}

void CRotatingImage::OnPaint(SkCanvas& canvas) {
    CWidget::OnPaint(canvas);
    const CView& view = GetView();
    const SkAutoCanvasRestore restore(&canvas, true);
    if (m_rotatingPicture != 0 && m_rotate) {
        RotateAboutCenter(canvas, view, m_angle);
    }
    DrawPictureOverView(canvas, view, Style(Look::Normal).image.set, GetShownPicture());
}
