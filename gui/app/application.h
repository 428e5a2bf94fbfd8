#pragma once

#include "gui/app/app_listener.h"
#include "gui/app/input.h"
#include "gui/base/geometry.h"
#include "platform/protocols/key_code_input.h"
#include "platform/uefi/console.h"

#include <array>

// While set, `RunModalLoop` returns after one turn. Tools use it to bring the screen up to date as they work.
inline bool gModalSingleTurn = false;

// The event loops. The GUI has no events or threads of its own: every turn polls keys, pointer and timers.
class CGuiApplication {
public:
    static CGuiApplication& GetInstance();

    // Runs until `Quit`. Unlike a modal loop it also shows pending pages and takes in other drivers' form changes.
    void RunMainLoop();
    // Runs until `QuitModal`. The request is cleared on entry only, so it ends every enclosing modal loop as well.
    void RunModalLoop();
    // One turn of the main loop.
    void RunMainTurn();
    void Quit() { m_quit = true; }
    void QuitModal() { m_modalQuit = true; }
    bool IsQuitting() const { return m_quit; }

    // Returns the listener's index, or -1 when the table is full.
    int32_t AddListener(CAppListener& listener, AppEvent event, uint32_t parameter);
    // Has the event dispatched at the start of the next turn.
    void RequestEvent(AppEvent event);
    // Dispatches the event now if it has been requested, and clears the request. Tells whether it was.
    bool ServeRequest(AppEvent event);
    void DispatchEvent(AppEvent event);

    // Each returns false when no slot is free.
    bool AddTimer(CTimerObject& object, uint32_t periodMs);
    bool AddKeyHandler(CKeyHandler& handler);
    bool AddMouseHandler(CMouseHandler& handler);
    void RemoveMouseHandler(const CMouseHandler& handler);

    // The steps of a turn. The polls return whether anything was read.
    bool PollKeys();
    bool PollPointer();
    void RunTimers();
    void DispatchKey();

    // The last key read; a wheel step shows as Up or Down.
    const KEY_CODE_RECORD& GetKeyRecord() const { return m_keyRecord; }
    bool HasKeyCodeInput() const { return m_keyCodeInput != nullptr; }

    // The source is borrowed; pass null before it goes away.
    void SetPointerSource(CPointerSource* source) { m_pointerSource = source; }
    CPointerSource* GetPointerSource() const { return m_pointerSource; }
    Point GetPointerPosition() const { return m_pointerPosition; }
    // Forgets that the left button is down, so that its release reaches nobody.
    void ClearLeftHeld() { m_leftHeld = false; }
    // The hovered view is forgotten without a leave event, once it has been removed.
    void ResetHover();
    // Ends every press and drag without a click, ahead of a page change.
    void ReleaseMouse();

    // The keyboard focus: see `CKeyHandler`.
    void AddFocusView(CView& view, bool enabled);
    void SetFocus(CView* view);
    void FocusFirst();
    void EnsureFocus();
    void ResetFocus();
    CView* NavigateFocus(FocusTarget target) const;
    void ReorderFocus(std::span<CView* const> views);
    void InsertFocusAfter(CView& anchor, std::span<CView* const> views);
    void RemoveFocusRun(CView& anchor, std::span<CView* const> views);

private:
    static constexpr size_t HANDLER_SLOTS = 5;
    static constexpr size_t TIMER_SLOTS = 20;
    static constexpr size_t LISTENER_SLOTS = 10;

    struct Timer {
        CTimerObject* object = nullptr;
        uint32_t periodMs = 0;
        uint64_t lastFiring = 0;
    };
    struct Listener {
        CAppListener* object = nullptr;
        AppEvent event = APP_EVENT_PAINT;
        uint32_t parameter = 0;
    };

    CGuiApplication();
    void RunSharedSteps();
    bool ReadKey();
    void HandleLeftPressed();
    void HandleRightPressed();
    void HandleMiddlePressed();
    void HandleNoButton();
    void ReleaseButton(bool& held, void (CMouseHandler::*onUp)(int32_t, int32_t));
    void SendMouseEvent(void (CMouseHandler::*event)(int32_t, int32_t));

    bool m_quit = false;
    bool m_modalQuit = false;
    uint32_t m_requestedEvents = 0; // bit n stands for event n

    KEY_CODE_INPUT_PROTOCOL* m_keyCodeInput = nullptr;
    EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* m_textInput = nullptr;
    KEY_CODE_RECORD m_keyRecord{};

    CPointerSource* m_pointerSource = nullptr;
    Point m_pointerPosition;
    bool m_pointerSeen = false; // the position is one that the pointer reported
    bool m_leftHeld = false;
    bool m_rightHeld = false;

    std::array<CKeyHandler*, HANDLER_SLOTS> m_keyHandlers{};
    std::array<CMouseHandler*, HANDLER_SLOTS> m_mouseHandlers{};
    std::array<Timer, TIMER_SLOTS> m_timers{};
    std::array<Listener, LISTENER_SLOTS> m_listeners{};
};
