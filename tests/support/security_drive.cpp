/*
 * Answers the drive security protocol from plain fields that a test can set and read. The object
 * is itself the protocol interface: its constructor fills in the functions of this file, and each
 * of them gets from the self pointer back to the whole drive. Install publishes that pointer, so
 * the object must stay where it is for as long as it may be called.
 */
#include "tests/support/security_drive.h"

#include <algorithm>

#include "platform/protocol.h"
#include "tests/host/firmware.h"

namespace host {
namespace {

SecurityDrive& DriveOf(HDD_SECURITY_PROTOCOL* self) {
    return *static_cast<SecurityDrive*>(self);
}

// The status is written even when the drive is told not to answer and an error is returned.
EFI_STATUS EFIAPI ReadDriveStatus(HDD_SECURITY_PROTOCOL* self, uint16_t* status) {
    *status = DriveOf(self).status;
    return DriveOf(self).answers ? EFI_SUCCESS : EFI_DEVICE_ERROR;
}

// With security enabled, a user and a master password are set.
EFI_STATUS EFIAPI ReadPasswordStatus(HDD_SECURITY_PROTOCOL* self, uint32_t* status) {
    const bool enabled = (DriveOf(self).status & HDD_SECURITY_ENABLED) != 0;
    *status = enabled ? HDD_USER_PASSWORD_INSTALLED | HDD_MASTER_PASSWORD_INSTALLED : 0;
    return EFI_SUCCESS;
}

// The kind of password is ignored, so the user and the master password are the same here. Refused
// attempts are recorded too.
EFI_STATUS EFIAPI UnlockDrive(HDD_SECURITY_PROTOCOL* self, HDD_PASSWORD_KIND, const HDD_PASSWORD* password) {
    SecurityDrive& drive = DriveOf(self);
    drive.unlocks.push_back(ToBytes(AsBytes(*password)));
    // The whole structure is compared, so the bytes behind the password have to be zero in the
    // attempt.
    Bytes expected(sizeof(HDD_PASSWORD));
    std::copy(drive.password.begin(), drive.password.end(), expected.begin());
    if (drive.password.empty() || drive.unlocks.back() != expected) {
        return EFI_ACCESS_DENIED;
    }
    drive.status &= ~HDD_SECURITY_LOCKED;
    return EFI_SUCCESS;
}

// Notes the request and then fails, leaving the password and the status as they were.
EFI_STATUS EFIAPI SetDrivePassword(HDD_SECURITY_PROTOCOL* self, HDD_PASSWORD_KIND, const HDD_PASSWORD*, uint16_t) {
    DriveOf(self).trail.push_back("set password");
    return EFI_DEVICE_ERROR;
}

EFI_STATUS EFIAPI FreezeDrive(HDD_SECURITY_PROTOCOL* self) {
    DriveOf(self).trail.push_back("freeze");
    return EFI_SUCCESS;
}

} // namespace

// The supported flag is added to any status: 0 gives a drive that has the feature but not enabled.
// The trail is kept by reference and must outlive the drive.
SecurityDrive::SecurityDrive(std::vector<std::string>& trail, std::u16string_view model, uint16_t status)
    : HDD_SECURITY_PROTOCOL{.GetSecurityStatus = ReadDriveStatus,
                            .SetPassword = SetDrivePassword,
                            .Unlock = UnlockDrive,
                            .Freeze = FreezeDrive,
                            .GetPasswordStatus = ReadPasswordStatus,
                            .Mode = HDD_SECURITY_MODE_MODEL},
      status(status | HDD_SECURITY_SUPPORTED), trail(trail) {
    // The name is padded with blanks and gets no terminator; what exceeds HDD_MODEL_LENGTH is cut
    // off.
    std::fill(std::begin(Model), std::end(Model), u' ');
    model.copy(Model, HDD_MODEL_LENGTH);
}

void SecurityDrive::Install(uint8_t device) {
    handle = AddPciDevice(device, 0);
    InstallProtocol(&handle, static_cast<HDD_SECURITY_PROTOCOL*>(this));
}

} // namespace host
