// What the pieces of the test firmware need from each other. Tests do not include this.
#pragma once

#include <string_view>

#include "platform/bytes.h"
#include "platform/uefi/services.h"

namespace host {

void AddMemoryServices(EFI_BOOT_SERVICES& services);
void AddEventServices(EFI_BOOT_SERVICES& services);
void AddHandleServices(EFI_BOOT_SERVICES& services);
void AddImageServices(EFI_BOOT_SERVICES& services);
void AddClockServices(EFI_BOOT_SERVICES& boot, EFI_RUNTIME_SERVICES& runtime);
void AddVariableServices(EFI_RUNTIME_SERVICES& services);
void AddResetService(EFI_RUNTIME_SERVICES& services);

void InstallHiiDatabase();
void InstallHiiText();
void InstallHiiRouting();
void InstallReports();

// The time of the next timer event, or UINT64_MAX.
uint64_t NextTimerDeadline();
void SignalExpiredTimers();
// The machine's thread stops here once what the test waits for has happened.
void OfferTurnToTest();

// A pool block for the caller to free; null when the test makes this allocation fail.
void* CopyToPool(ByteSpan bytes);
char16_t* CopyToPool(std::u16string_view text);

// The protocol of sized out-buffers: copies `bytes` if they fit, and always leaves their size.
EFI_STATUS CopyOut(ByteSpan bytes, void* buffer, size_t* size);

// Counts down to the one call that a test wants to fail.
class FailureCountdown {
public:
    void Arm(size_t nth) { m_left = nth + 1; }
    bool Armed() const { return m_left != 0; }
    bool FailsNow() { return m_left != 0 && --m_left == 0; }

private:
    size_t m_left = 0;
};

} // namespace host
