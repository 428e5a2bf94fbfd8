#include "frontend/run/pointer_binding.h"

#include "gui/app/application.h"
#include "gui/app/compositor.h"
#include "gui/keyboard/soft_keyboard.h"
#include "gui/view/view.h"
#include "platform/protocol.h"
#include "platform/protocols/pointer_device.h"

namespace {

class CPointerBinding final : public CPointerSource {
public:
    void Bind(POINTER_DEVICE_PROTOCOL* device) {
        m_device = device;
        if (device != nullptr) {
            m_last = {ReadPosition(), ReadCode()};
        }
    }

    POINTER_DEVICE_PROTOCOL* GetDevice() const override { return m_device; }

    EFI_STATUS ReadPointerState(POINTER_STATE& state) override {
        if (m_device == nullptr) {
            return EFI_NOT_FOUND;
        }
        const Point position = ReadPosition();
        const bool onKeyboard = IsPointInSoftKeyboard(position.x, position.y);
        const Report report{position, onKeyboard ? POINTER_CODE_NONE : ReadCode()};
        if (!onKeyboard && report == m_last) {
            return EFI_NOT_READY;
        }
        m_last = report;
        state = {.X = position.x,
                 .Y = position.y,
                 .LeftDown = report.code == POINTER_CODE_LEFT,
                 .RightDown = report.code == POINTER_CODE_RIGHT,
                 .MiddleDown = report.code == POINTER_CODE_MIDDLE,
                 .WheelUp = report.code == POINTER_CODE_WHEEL_UP,
                 .WheelDown = report.code == POINTER_CODE_WHEEL_DOWN};
        return EFI_SUCCESS;
    }

private:
    struct Report {
        Point position;
        uint32_t code = POINTER_CODE_NONE;

        bool operator==(const Report&) const = default;
    };

    // Moves on to the device's next report.
    Point ReadPosition() const {
        Point position = m_last.position;
        int32_t depth = 0;
        m_device->Refresh(m_device);
        m_device->GetPosition(m_device, &position.x, &position.y, &depth);
        return position;
    }

    uint32_t ReadCode() const {
        uint32_t code = POINTER_CODE_NONE;
        m_device->GetButtonState(m_device, &code);
        return code;
    }

    POINTER_DEVICE_PROTOCOL* m_device = nullptr;
    Report m_last;
};

CPointerBinding gPointer;

} // namespace

EFI_STATUS AttachPointer(ScreenSize screen) {
    auto* device = LocateProtocol<POINTER_DEVICE_PROTOCOL>();
    if (device == nullptr) {
        return EFI_NOT_FOUND;
    }
    device->SetRange(device, 0, 0, screen.width, screen.height);
    device->SetScreenMode(device, POINTER_SCREEN_MODE_GRAPHICS);
    device->SetCursorMode(device, POINTER_CURSOR_MODE_CALLER_DRAWN);
    gPointer.Bind(device);
    CGuiApplication::GetInstance().SetPointerSource(&gPointer);
    return EFI_SUCCESS;
}

void DetachPointer() {
    if (POINTER_DEVICE_PROTOCOL* device = gPointer.GetDevice()) {
        device->Stop(device);
    }
    CGuiApplication::GetInstance().SetPointerSource(nullptr);
    gPointer.Bind(nullptr);
}

void SuspendPointer() {
    if (POINTER_DEVICE_PROTOCOL* device = gPointer.GetDevice()) {
        device->HideCursor(device);
        device->Stop(device);
    }
}

void ResumePointer() {
    if (POINTER_DEVICE_PROTOCOL* device = gPointer.GetDevice()) {
        device->SetScreenMode(device, POINTER_SCREEN_MODE_GRAPHICS);
        device->ShowCursor(device);
    }
}

void SetPointerVisible(bool visible) {
    if (CView* cursor = CScreenCompositor::GetInstance().GetCursorView()) {
        cursor->SetVisible(visible);
    }
    if (POINTER_DEVICE_PROTOCOL* device = gPointer.GetDevice()) {
        device->SetCursorMode(device, visible ? POINTER_CURSOR_MODE_CALLER_DRAWN : POINTER_CURSOR_MODE_HIDDEN);
    }
}

bool IsPointerBusy() {
    POINTER_DEVICE_PROTOCOL* device = gPointer.GetDevice();
    return device != nullptr && device->IsBusy(device);
}
