#pragma once

#include <cstdint>

// Work that is requested during one loop turn and done at the start of the next, in this order.
enum AppEvent : uint32_t {
    APP_EVENT_PAINT = 1,
    APP_EVENT_COMPOSE = 2,
    APP_EVENT_ANIMATE = 3,
};

class CAppListener {
public:
    virtual void OnAppEvent(AppEvent event, uint32_t parameter) = 0;

protected:
    ~CAppListener() = default;
};

// Ticked by one of the application's periodic timers.
class CTimerObject {
public:
    virtual void OnTick() = 0;

protected:
    ~CTimerObject() = default;
};
