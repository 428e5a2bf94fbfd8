// How the application reads keys and pointer and hands them to its handlers.

#include "core/hooks/hooks.h"
#include "core/post/key_input.h"
#include "gui/app/application.h"
#include "gui/app/compositor.h"

namespace {

template <typename Handler, size_t COUNT>
bool TakeFreeSlot(std::array<Handler*, COUNT>& slots, Handler& handler) {
    const auto slot = std::find(slots.begin(), slots.end(), nullptr);
    if (slot == slots.end()) {
        return false;
    }
    *slot = &handler;
    return true;
}

// A slot is read only when its turn comes, since a handler may fill or free others.
template <typename Handler, size_t COUNT, typename Operation, typename... Arguments>
void Broadcast(const std::array<Handler*, COUNT>& slots, Operation operation, Arguments&&... arguments) {
    for (Handler* handler : slots) {
        if (handler) {
            (handler->*operation)(arguments...);
        }
    }
}

} // namespace

bool CGuiApplication::AddKeyHandler(CKeyHandler& handler) {
    return TakeFreeSlot(m_keyHandlers, handler);
}

bool CGuiApplication::AddMouseHandler(CMouseHandler& handler) {
    return TakeFreeSlot(m_mouseHandlers, handler);
}

void CGuiApplication::RemoveMouseHandler(const CMouseHandler& handler) {
    for (CMouseHandler*& slot : m_mouseHandlers) {
        if (slot == &handler) {
            slot = nullptr;
        }
    }
}

bool CGuiApplication::PollKeys() {
    if (!ReadKey()) {
        return false;
    }
    DispatchKey();
    return true;
}

bool CGuiApplication::ReadKey() {
    KEY_CODE_RECORD key = m_keyRecord;
    if (m_keyCodeInput) {
        if (EFI_ERROR(TakeKeyCode(*m_keyCodeInput, key))) {
            return false;
        }
    } else {
        EFI_KEY_DATA stroke{};
        if (!m_textInput || EFI_ERROR(m_textInput->ReadKeyStrokeEx(m_textInput, &stroke))) {
            return false;
        }
        key.ScanCode = stroke.Key.ScanCode;
        key.UnicodeChar = stroke.Key.UnicodeChar;
        key.ShiftState = stroke.KeyState.KeyShiftState;
        key.ToggleState = stroke.KeyState.KeyToggleState;
    }
    m_keyRecord = key;
    return true;
}

void CGuiApplication::DispatchKey() {
    Broadcast(m_keyHandlers, &CKeyHandler::HandleKey, RunKeyActionHook(m_keyRecord));
}

bool CGuiApplication::PollPointer() {
    POINTER_STATE state;
    if (!m_pointerSource || EFI_ERROR(m_pointerSource->ReadPointerState(state))) {
        return false;
    }
    if (state.WheelUp || state.WheelDown) {
        m_keyRecord.ScanCode = state.WheelUp ? SCAN_UP : SCAN_DOWN;
        m_keyRecord.UnicodeChar = 0;
        DispatchKey();
        return true;
    }

    // The cursor moves first: a handler may run a dialog and not return for a long time.
    m_pointerPosition = {state.X, state.Y};
    m_pointerSeen = true;
    if (CView* cursor = CScreenCompositor::GetInstance().GetCursorView()) {
        cursor->SetPosition(state.X, state.Y);
    }

    if (state.LeftDown) {
        HandleLeftPressed();
    } else if (state.RightDown) {
        HandleRightPressed();
    } else if (state.MiddleDown) {
        HandleMiddlePressed();
    } else {
        HandleNoButton();
    }
    return true;
}

void CGuiApplication::HandleLeftPressed() {
    SendMouseEvent(std::exchange(m_leftHeld, true) ? &CMouseHandler::OnMove : &CMouseHandler::OnLeftDown);
    ReleaseButton(m_rightHeld, &CMouseHandler::OnRightUp);
}

void CGuiApplication::HandleRightPressed() {
    SendMouseEvent(std::exchange(m_rightHeld, true) ? &CMouseHandler::OnMove : &CMouseHandler::OnRightDown);
    ReleaseButton(m_leftHeld, &CMouseHandler::OnLeftUp);
}

void CGuiApplication::HandleMiddlePressed() {
    SendMouseEvent(&CMouseHandler::OnMiddleDown);
    ReleaseButton(m_leftHeld, &CMouseHandler::OnLeftUp);
    ReleaseButton(m_rightHeld, &CMouseHandler::OnRightUp);
}

void CGuiApplication::HandleNoButton() {
    ReleaseButton(m_leftHeld, &CMouseHandler::OnLeftUp);
    ReleaseButton(m_rightHeld, &CMouseHandler::OnRightUp);
    SendMouseEvent(&CMouseHandler::OnMove);
}

void CGuiApplication::ReleaseButton(bool& held, void (CMouseHandler::*onUp)(int32_t, int32_t)) {
    if (std::exchange(held, false)) {
        SendMouseEvent(onUp);
    }
}

void CGuiApplication::SendMouseEvent(void (CMouseHandler::*event)(int32_t, int32_t)) {
    const Point position = m_pointerPosition;
    Broadcast(m_mouseHandlers, event, position.x, position.y);
}

void CGuiApplication::ResetHover() {
    Broadcast(m_mouseHandlers, &CMouseHandler::ResetHover);
}

void CGuiApplication::ReleaseMouse() {
    Broadcast(m_mouseHandlers, &CMouseHandler::CancelClick);
    Broadcast(m_mouseHandlers, &CMouseHandler::OnLeftUp, 0, 0);
    // The first slot is the router's.
    std::fill(m_mouseHandlers.begin() + 1, m_mouseHandlers.end(), nullptr);
}

void CGuiApplication::AddFocusView(CView& view, bool enabled) {
    Broadcast(m_keyHandlers, &CKeyHandler::AddFocusView, view, enabled);
}

void CGuiApplication::SetFocus(CView* view) {
    Broadcast(m_keyHandlers, &CKeyHandler::SetFocus, WeakRef<CView>(view));
}

void CGuiApplication::FocusFirst() {
    Broadcast(m_keyHandlers, &CKeyHandler::FocusFirst);
}

void CGuiApplication::EnsureFocus() {
    Broadcast(m_keyHandlers, &CKeyHandler::EnsureFocus);
}

void CGuiApplication::ResetFocus() {
    Broadcast(m_keyHandlers, &CKeyHandler::Reset);
}

CView* CGuiApplication::NavigateFocus(FocusTarget target) const {
    for (const CKeyHandler* handler : m_keyHandlers) {
        if (CView* view = handler ? handler->Navigate(target) : nullptr) {
            return view;
        }
    }
    return nullptr;
}

void CGuiApplication::ReorderFocus(std::span<CView* const> views) {
    Broadcast(m_keyHandlers, &CKeyHandler::Reorder, views);
}

void CGuiApplication::InsertFocusAfter(CView& anchor, std::span<CView* const> views) {
    Broadcast(m_keyHandlers, &CKeyHandler::InsertAfter, anchor, views);
}

void CGuiApplication::RemoveFocusRun(CView& anchor, std::span<CView* const> views) {
    Broadcast(m_keyHandlers, &CKeyHandler::RemoveRun, anchor, views);
}
