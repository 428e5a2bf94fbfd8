#pragma once

#include "platform/uefi/types.h"

#include <cstdint>
#include <span>

class CView;
struct POINTER_DEVICE_PROTOCOL;

struct POINTER_STATE {
    int32_t X = 0;
    int32_t Y = 0;
    bool LeftDown = false;
    bool RightDown = false;
    bool MiddleDown = false;
    bool WheelUp = false;
    bool WheelDown = false;
};

// Where the application gets its pointer reports. The front end's pointer adapter implements it.
class CPointerSource {
public:
    // EFI_NOT_READY when nothing has changed since the last report.
    virtual EFI_STATUS ReadPointerState(POINTER_STATE& state) = 0;
    virtual POINTER_DEVICE_PROTOCOL* GetDevice() const = 0;

protected:
    ~CPointerSource() = default;
};

// Gets the pointer's events in screen pixels.
class CMouseHandler {
public:
    virtual void OnMove(int32_t /*x*/, int32_t /*y*/) {}
    virtual void OnLeftDown(int32_t /*x*/, int32_t /*y*/) {}
    virtual void OnLeftUp(int32_t /*x*/, int32_t /*y*/) {}
    virtual void OnRightDown(int32_t /*x*/, int32_t /*y*/) {}
    virtual void OnRightUp(int32_t /*x*/, int32_t /*y*/) {}
    virtual void OnMiddleDown(int32_t /*x*/, int32_t /*y*/) {}
    virtual void ResetHover() {}
    // The views have changed while the pointer stood still at this position.
    virtual void OnViewsChanged(int32_t /*x*/, int32_t /*y*/) {}
    // Makes sure that the coming release is not taken for a click.
    virtual void CancelClick() {}

protected:
    ~CMouseHandler() = default;
};

// A place in the focus order, which is the order in which views were added.
enum class FocusTarget {
    PreviousEnabled = 1,
    NextEnabled = 2,
    First = 3,
    Last = 4,
    LastEnabled = 5,
    FirstEnabled = 6,
    Focused = 7,
};

// Gets the key actions and keeps the keyboard focus.
class CKeyHandler {
public:
    virtual void HandleKey(uint32_t action) = 0;

    // Appends the view to the focus order, or updates the entry that it has.
    virtual void AddFocusView(CView& view, bool enabled) = 0;
    // Rearranges the entries of `views` into that order, among the places that they hold.
    virtual void Reorder(std::span<CView* const> views) = 0;
    virtual void InsertAfter(CView& anchor, std::span<CView* const> views) = 0;
    virtual void RemoveRun(CView& anchor, std::span<CView* const> views) = 0;
    virtual void Reset() = 0;

    // Ignores null and any view without an enabled entry. The focused view itself loses and regains the focus.
    virtual void SetFocus(CView* view) = 0;
    virtual void KillFocus(CView& view) = 0;
    virtual void FocusFirst() = 0;
    // `FocusFirst`, unless an enabled entry has the focus.
    virtual void EnsureFocus() = 0;
    // Null when there is no such view.
    virtual CView* Navigate(FocusTarget target) const = 0;

protected:
    ~CKeyHandler() = default;
};
