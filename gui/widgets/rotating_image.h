#pragma once

#include "gui/widget_base/widget.h"

// The tick period, and for the first two modes also the built-in frames that are played.
enum ROTATION_MODE : uint8_t {
    ROTATION_MODE_FAST_FAN = 0, // 33 ms, six frames
    ROTATION_MODE_SLOW_FAN = 1, // 33 ms, ten frames
    ROTATION_MODE_33_MS = 2,
    ROTATION_MODE_33_MS_ALIAS = 3,
    ROTATION_MODE_500_MS = 4,
    ROTATION_MODE_62_MS = 5,
};

// An animated picture. It shows the rotating picture, turned further at every tick; without one the still picture; and
// without either the built-in fan frames.
class CRotatingImage final : public CWidget {
public:
    explicit CRotatingImage(CView& parent);

    // Id 0 means none.
    void SetRotatingPicture(uint16_t id);
    void SetStillPicture(uint16_t id);
    // Off, the rotating picture is drawn upright.
    void SetRotate(bool rotate) { m_rotate = rotate; }
    // Called at every tick with the number of ticks since `SetRunning`.
    void SetTickFunction(std::function<void(uint64_t count)> function) { m_onTick = std::move(function); }
    void SetMode(uint8_t mode);
    void SetRunning(bool running);
    bool IsRunning() const { return m_animation.IsRunning(); }
    uint16_t GetShownPicture() const;

    CView* GetContentView() override { return &GetView(); }
    void OnPaint(SkCanvas& canvas) override;

private:
    void OnTick();

    CAnimation m_animation;
    std::function<void(uint64_t count)> m_onTick;
    uint64_t m_tickCount = 0;
    int32_t m_angle = 0;
    uint16_t m_rotatingPicture = 0;
    uint16_t m_stillPicture = 0;
    uint16_t m_frame = 0;
    bool m_longSequence = false;
    bool m_rotate = true;
};
