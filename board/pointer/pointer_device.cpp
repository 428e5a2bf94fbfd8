#include "board/pointer/pointer_device.h"

#include "board/pointer/usb_tablet.h"
#include "platform/protocol.h"
#include "platform/protocols/pointer_device.h"

#include <array>
#include <cstdlib>

namespace board {
namespace {

// Setup takes any move between press and release for a drag, so a pressed button holds the pointer this far.
constexpr int32_t TREMOR_PIXELS = 4;

struct Report {
    int32_t x = 0;
    int32_t y = 0;
    PointerStateCode code = POINTER_CODE_NONE;

    bool operator==(const Report&) const = default;
};

// The reports that setup has yet to see. Plain moves merge; presses, releases and wheel steps are all kept.
class ReportQueue {
public:
    const Report& Current() const { return m_reports[0]; }
    const Report& Newest() const { return m_reports[m_waiting]; }
    bool IsEmpty() const { return m_waiting == 0; }

    void Reset(const Report& current) {
        m_reports[0] = current;
        m_waiting = 0;
    }

    void Advance() {
        if (!IsEmpty()) {
            std::copy_n(m_reports.begin() + 1, m_waiting--, m_reports.begin());
        }
    }

    // When the queue is full the newest report gives way, so that the final state is always right.
    void Push(const Report& report) {
        if (report == Newest()) {
            return;
        }
        const bool continuesMove =
            !IsEmpty() && Newest().code == report.code && m_reports[m_waiting - 1].code == report.code;
        if (!continuesMove && m_waiting + 1 < m_reports.size()) {
            ++m_waiting;
        }
        m_reports[m_waiting] = report;
    }

private:
    std::array<Report, 64> m_reports; // the current one, then those that wait
    size_t m_waiting = 0;
};

// Keeps the USB notification away from the queue.
class InputLock {
public:
    InputLock() : m_previous(gBS->RaiseTPL(TPL_NOTIFY)) {}
    ~InputLock() { gBS->RestoreTPL(m_previous); }

private:
    EFI_TPL m_previous;
};

ReportQueue gQueue;
PointerRange gRange;
bool gReporting = false;
bool gHoldingStill = false;

PointerStateCode ToStateCode(uint8_t buttons) {
    if ((buttons & POINTER_BUTTON_LEFT) != 0) {
        return POINTER_CODE_LEFT;
    }
    if ((buttons & POINTER_BUTTON_RIGHT) != 0) {
        return POINTER_CODE_RIGHT;
    }
    return (buttons & POINTER_BUTTON_MIDDLE) != 0 ? POINTER_CODE_MIDDLE : POINTER_CODE_NONE;
}

EFI_STATUS EFIAPI Stop(POINTER_DEVICE_PROTOCOL*) {
    const InputLock lock;
    gQueue.Reset({gQueue.Newest().x, gQueue.Newest().y});
    gReporting = false;
    gHoldingStill = false;
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Refresh(POINTER_DEVICE_PROTOCOL*) {
    const InputLock lock;
    gReporting = true;
    gQueue.Advance();
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetRange(POINTER_DEVICE_PROTOCOL*, uint32_t left, uint32_t top, uint32_t right, uint32_t bottom) {
    if (right <= left || bottom <= top || right > INT16_MAX || bottom > INT16_MAX) {
        return EFI_INVALID_PARAMETER;
    }
    const InputLock lock;
    gRange = {static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right - left),
              static_cast<int32_t>(bottom - top)};
    gQueue.Reset({gRange.left + gRange.width / 2, gRange.top + gRange.height / 2});
    gHoldingStill = false;
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetPosition(POINTER_DEVICE_PROTOCOL*, int32_t* x, int32_t* y, int32_t* z) {
    if (!x || !y) {
        return EFI_INVALID_PARAMETER;
    }
    *x = gQueue.Current().x;
    *y = gQueue.Current().y;
    if (z) {
        *z = 0;
    }
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetButtonState(POINTER_DEVICE_PROTOCOL*, uint32_t* code) {
    if (!code) {
        return EFI_INVALID_PARAMETER;
    }
    *code = gQueue.Current().code;
    return EFI_SUCCESS;
}

BOOLEAN EFIAPI IsBusy(POINTER_DEVICE_PROTOCOL*) {
    return !gQueue.IsEmpty() || gQueue.Current().code != POINTER_CODE_NONE;
}

// This board draws no cursor of its own and is driven by interrupts, which leaves these members nothing to do.
template <typename... Arguments>
EFI_STATUS EFIAPI Accept(Arguments...) {
    return EFI_SUCCESS;
}

POINTER_DEVICE_PROTOCOL gPointerDevice{
    .Stop = Stop,
    .Refresh = Refresh,
    .SetRange = SetRange,
    .ShowCursor = Accept,
    .HideCursor = Accept,
    .GetPosition = GetPosition,
    .SetScreenMode = Accept,
    .GetButtonState = GetButtonState,
    .SetCursorMode = Accept,
    .IsBusy = IsBusy,
    .Service = Accept,
};

} // namespace

EFI_STATUS InstallPointerDevice() {
    const EFI_STATUS status = InstallProtocolOnNewHandle(&gPointerDevice);
    return EFI_ERROR(status) ? status : InstallUsbTabletDriver();
}

PointerRange GetPointerRange() {
    return gRange;
}

void ReportPointerInput(const PointerInput& input) {
    const InputLock lock;
    if (!gReporting) {
        return;
    }
    const Report previous = gQueue.Newest();
    Report report{std::clamp(input.x, gRange.left, gRange.left + gRange.width - 1),
                  std::clamp(input.y, gRange.top, gRange.top + gRange.height - 1), ToStateCode(input.buttons)};

    gHoldingStill =
        gHoldingStill && std::max(std::abs(report.x - previous.x), std::abs(report.y - previous.y)) <= TREMOR_PIXELS;
    if (gHoldingStill) {
        report = {previous.x, previous.y, report.code};
    }
    if (report.code != previous.code) {
        gHoldingStill = report.code != POINTER_CODE_NONE;
    }

    // The move comes before the button, and a wheel step shows as a change of the code and back.
    gQueue.Push({report.x, report.y, previous.code});
    gQueue.Push(report);
    for (int step = 0; step < std::abs(input.wheel); ++step) {
        gQueue.Push({report.x, report.y, input.wheel > 0 ? POINTER_CODE_WHEEL_UP : POINTER_CODE_WHEEL_DOWN});
        gQueue.Push(report);
    }
}

} // namespace board
