// A drive with the ATA security feature, on a PCI function of its own, with a password unless told otherwise. It
// refuses every password but the one it is given, and notes what it is asked for in the trail that it is given.
#pragma once

#include <string>
#include <vector>

#include "platform/protocols/hdd_security.h"
#include "tests/host/paths.h"

namespace host {

struct SecurityDrive : HDD_SECURITY_PROTOCOL {
    SecurityDrive(std::vector<std::string>& trail, std::u16string_view model,
                  uint16_t status = HDD_SECURITY_ENABLED | HDD_SECURITY_LOCKED);

    void Install(uint8_t device);

    uint16_t status;
    bool answers = true;
    // Upper case, as the drive sees it; empty: nothing unlocks it.
    std::string password;
    std::vector<std::string>& trail;
    // The passwords that unlock was called with.
    std::vector<Bytes> unlocks;
    EFI_HANDLE handle = nullptr;
};

} // namespace host
