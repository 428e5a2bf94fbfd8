#include "frontend/actions/launching.h"

#include "core/boot/boot_launch.h"
#include "frontend/nodes/screens.h"
#include "frontend/run/pointer_binding.h"
#include "gui/app/back_buffer.h"

ScreenHandOver::ScreenHandOver() : m_size(GetScreenResolution()) {
    CBackBuffer::GetInstance().SaveScreen();
    SuspendPointer();
}

ScreenHandOver::~ScreenHandOver() {
    ResumePointer();
    if (GetScreenResolution() != m_size) {
        SetNearestGraphicsMode(m_size.width, m_size.height);
    }
    CBackBuffer::GetInstance().RestoreScreen();
}

void BootFromSetup(uint16_t entry) {
    {
        const ScreenHandOver handOver;
        BootMenuEntry(entry);
    }
    ReturnToCurrentPage();
}

EFI_STATUS LaunchShell(const char16_t* fallbackPath) {
    const ScreenHandOver handOver;
    const EFI_STATUS status = LaunchFvFile(SHELL_FILE_GUID);
    return EFI_ERROR(status) ? LaunchFileFromAnyFs(fallbackPath) : status;
}
