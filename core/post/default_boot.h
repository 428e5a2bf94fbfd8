#pragma once

#include <span>

#include "platform/uefi/types.h"

// Boots "BootNext" and then the active head of "BootOrder", as often as the boot flow wants them tried.
class DefaultBoot {
public:
    enum class Outcome {
        NothingBooted,
        SetupRequested,
        HandedOff, // another driver has had its turn, and POST is over
    };

    // `result` follows the status of the last attempt.
    explicit DefaultBoot(EFI_STATUS& result) : m_result(result) {}

    Outcome Run();

private:
    Outcome WaitForBootOption();
    Outcome BootInTurn(std::span<const uint16_t> run);

    EFI_STATUS& m_result;
    bool m_attempted = false;
};
