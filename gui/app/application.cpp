// The loops, their events and their timers.

#include "gui/app/application.h"

#include "core/post/key_input.h"
#include "gui/app/deferred_call.h"
#include "gui/base/tick_count.h"
#include "gui/front_end.h"
#include "platform/protocol.h"
#include "platform/protocols/pointer_device.h"
#include "platform/uefi/services.h"

CGuiApplication& CGuiApplication::GetInstance() {
    static CGuiApplication& instance = *new CGuiApplication;
    return instance;
}

CGuiApplication::CGuiApplication() : m_keyCodeInput(FindKeyCodeInput()) {
    if (!m_keyCodeInput) {
        m_textInput = HandleProtocol<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(gST->ConsoleInHandle);
    }
}

void CGuiApplication::RunMainLoop() {
    m_quit = false;
    do {
        RunMainTurn();
    } while (!m_quit);
}

void CGuiApplication::RunMainTurn() {
    RunSharedSteps();
    ShowPendingPage();
    ApplyEngineChanges();
    CDeferredCallList::GetInstance().RunPending();
    if (POINTER_DEVICE_PROTOCOL* device = m_pointerSource ? m_pointerSource->GetDevice() : nullptr) {
        device->Service(m_pointerSource);
    }
}

void CGuiApplication::RunModalLoop() {
    m_modalQuit = false;
    do {
        RunSharedSteps();
        CDeferredCallList::GetInstance().RunPending();
        m_modalQuit = m_modalQuit || gModalSingleTurn;
    } while (!m_modalQuit);
}

void CGuiApplication::RunSharedSteps() {
    const bool painted = ServeRequest(APP_EVENT_PAINT);
    const bool composed = ServeRequest(APP_EVENT_COMPOSE);
    // What is on the screen now may have moved away from under a still pointer, or come to lie under it.
    if ((painted || composed) && m_pointerSeen) {
        SendMouseEvent(&CMouseHandler::OnViewsChanged);
    }
    ServeRequest(APP_EVENT_ANIMATE);
    PollKeys();
    PollPointer();
    RunTimers();
}

int32_t CGuiApplication::AddListener(CAppListener& listener, AppEvent event, uint32_t parameter) {
    for (size_t index = 0; index < m_listeners.size(); ++index) {
        if (!m_listeners[index].object) {
            m_listeners[index] = {&listener, event, parameter};
            return static_cast<int32_t>(index);
        }
    }
    return -1;
}

void CGuiApplication::RequestEvent(AppEvent event) {
    m_requestedEvents |= 1U << event;
}

bool CGuiApplication::ServeRequest(AppEvent event) {
    const uint32_t bit = 1U << event;
    if ((m_requestedEvents & bit) == 0) {
        return false;
    }
    m_requestedEvents &= ~bit;
    DispatchEvent(event);
    return true;
}

void CGuiApplication::DispatchEvent(AppEvent event) {
    for (const Listener& listener : m_listeners) {
        if (listener.object && listener.event == event) {
            listener.object->OnAppEvent(event, listener.parameter);
        }
    }
}

bool CGuiApplication::AddTimer(CTimerObject& object, uint32_t periodMs) {
    for (Timer& timer : m_timers) {
        if (!timer.object && periodMs != 0) {
            timer = {&object, periodMs, GetTickCountMs()};
            return true;
        }
    }
    return false;
}

// A timer that has fallen behind catches up and keeps its phase. Each period is booked before its tick, because a tick
// may open a dialog whose loop runs the timers again.
void CGuiApplication::RunTimers() {
    const uint64_t now = GetTickCountMs();
    for (Timer& timer : m_timers) {
        while (timer.object && timer.lastFiring + timer.periodMs <= now) {
            timer.lastFiring += timer.periodMs;
            timer.object->OnTick();
        }
    }
}
