#include "board/security/drive_security.h"

#include "board/hardware/pci_devices.h"
#include "board/security/digest.h"
#include "platform/format.h"
#include "platform/protocol.h"
#include "platform/protocols/ahci_bus.h"
#include "platform/protocols/hdd_security.h"
#include "platform/uefi/storage.h"
#include "platform/variables.h"

namespace board {
namespace {

constexpr EFI_GUID DRIVE_MEMORY_GUID = "6F0B93D4-52C8-4E17-A9D3-7C41E85B20F6"_guid;

constexpr size_t IDENTIFY_GENERAL = 0;
constexpr uint16_t NOT_A_DISK = 0x8000;
constexpr size_t IDENTIFY_SERIAL_NUMBER = 10;
constexpr size_t SERIAL_NUMBER_WORDS = 10;
constexpr size_t IDENTIFY_MODEL = 27;

constexpr unsigned UNLOCK_ATTEMPTS = 5;

// By HDD_PASSWORD_KIND; all zeros is no password.
using PasswordDigests = std::array<Digest, 2>;

class Drive : public HDD_SECURITY_PROTOCOL, public AHCI_DEVICE {
public:
    Drive(EFI_HANDLE handle, const AHCI_DEVICE& device);

private:
    template <auto MEMBER, typename... Arguments>
    static EFI_STATUS EFIAPI Call(HDD_SECURITY_PROTOCOL* self, Arguments... arguments) {
        return (static_cast<Drive*>(self)->*MEMBER)(arguments...);
    }

    EFI_STATUS ReadStatus(uint16_t* status);
    EFI_STATUS ReadPasswordStatus(uint32_t* status);
    EFI_STATUS Set(HDD_PASSWORD_KIND kind, const HDD_PASSWORD* password, uint16_t revision);
    EFI_STATUS Open(HDD_PASSWORD_KIND kind, const HDD_PASSWORD* password);
    EFI_STATUS Disable(HDD_PASSWORD_KIND kind, const HDD_PASSWORD* password);
    EFI_STATUS FreezeLock();

    uint16_t& Status() { return Identify[IDENTIFY_SECURITY_STATUS]; }
    bool Has(HDD_PASSWORD_KIND kind) const { return m_passwords[kind] != Digest{}; }
    bool Accepts(HDD_PASSWORD_KIND kind, const HDD_PASSWORD& password) const;
    EFI_STATUS Remember(HDD_PASSWORD_KIND kind, const Digest& password);
    std::u16string VariableName() const;
    void Lock();

    EFI_HANDLE m_handle;
    PasswordDigests m_passwords;
    unsigned m_attemptsLeft = UNLOCK_ATTEMPTS;
};

Drive::Drive(EFI_HANDLE handle, const AHCI_DEVICE& device)
    : HDD_SECURITY_PROTOCOL{.GetSecurityStatus = Call<&Drive::ReadStatus>,
                            .SetPassword = Call<&Drive::Set>,
                            .Unlock = Call<&Drive::Open>,
                            .DisablePassword = Call<&Drive::Disable>,
                            .Freeze = Call<&Drive::FreezeLock>,
                            .GetPasswordStatus = Call<&Drive::ReadPasswordStatus>,
                            .Mode = HDD_SECURITY_MODE_CHANNEL},
      AHCI_DEVICE(device), m_handle(handle) {
    // The first character of each pair is the high byte of its word.
    for (size_t index = 0; index < std::size(Model); ++index)
        Model[index] = static_cast<uint8_t>(Identify[IDENTIFY_MODEL + index / 2] >> (index % 2 == 0 ? 8 : 0));
    Identify[IDENTIFY_SATA_FEATURES_SUPPORTED] |= SATA_SETTINGS_PRESERVATION_BIT;
    Identify[IDENTIFY_SATA_FEATURES_ENABLED] |= SATA_SETTINGS_PRESERVATION_BIT;
    Status() = HDD_SECURITY_SUPPORTED;

    m_passwords =
        ReadVariableAs<PasswordDigests>(VariableName().c_str(), DRIVE_MEMORY_GUID).value_or(PasswordDigests{});
    if (Has(HDD_PASSWORD_USER))
        Lock();
}

std::u16string Drive::VariableName() const {
    const auto serialNumber = std::span(Identify).subspan(IDENTIFY_SERIAL_NUMBER, SERIAL_NUMBER_WORDS);
    return FormatText(u"DriveLock%08X", Crc32(BytesOfElements(serialNumber)));
}

// An exclusive opener throws the partition and file system drivers off the disk, and keeps them off.
void Drive::Lock() {
    Status() |= HDD_SECURITY_ENABLED | HDD_SECURITY_LOCKED;
    void* blockIo = nullptr;
    gBS->OpenProtocol(m_handle, &EFI_BLOCK_IO_PROTOCOL::GUID, &blockIo, gImageHandle, nullptr,
                      EFI_OPEN_PROTOCOL_EXCLUSIVE);
}

bool Drive::Accepts(HDD_PASSWORD_KIND kind, const HDD_PASSWORD& password) const {
    return kind < m_passwords.size() && m_passwords[kind] == Sha256(password.Bytes);
}

EFI_STATUS Drive::Remember(HDD_PASSWORD_KIND kind, const Digest& password) {
    if (kind >= m_passwords.size() || (Status() & (HDD_SECURITY_LOCKED | HDD_SECURITY_FROZEN)) != 0)
        return EFI_ACCESS_DENIED;
    PasswordDigests passwords = m_passwords;
    passwords[kind] = password;
    if (EFI_ERROR(WriteVariable(VariableName().c_str(), DRIVE_MEMORY_GUID, VARIABLE_STORED_BOOT, AsBytes(passwords))))
        return EFI_DEVICE_ERROR;
    m_passwords = passwords;
    Status() = (Status() & ~HDD_SECURITY_ENABLED) | (Has(HDD_PASSWORD_USER) ? HDD_SECURITY_ENABLED : 0);
    return EFI_SUCCESS;
}

EFI_STATUS Drive::ReadStatus(uint16_t* status) {
    *status = Status();
    return EFI_SUCCESS;
}

EFI_STATUS Drive::ReadPasswordStatus(uint32_t* status) {
    *status = (Has(HDD_PASSWORD_USER) ? HDD_USER_PASSWORD_INSTALLED : 0) |
              (Has(HDD_PASSWORD_MASTER) ? HDD_MASTER_PASSWORD_INSTALLED : 0);
    return EFI_SUCCESS;
}

EFI_STATUS Drive::Set(HDD_PASSWORD_KIND kind, const HDD_PASSWORD* password, uint16_t) {
    return Remember(kind, Sha256(password->Bytes));
}

EFI_STATUS Drive::Open(HDD_PASSWORD_KIND kind, const HDD_PASSWORD* password) {
    if ((Status() & (HDD_SECURITY_FROZEN | HDD_SECURITY_ATTEMPTS_USED_UP)) != 0)
        return EFI_ACCESS_DENIED;
    if (!Accepts(kind, *password)) {
        if (--m_attemptsLeft == 0)
            Status() |= HDD_SECURITY_ATTEMPTS_USED_UP;
        return EFI_ACCESS_DENIED;
    }
    Status() &= ~HDD_SECURITY_LOCKED;
    gBS->CloseProtocol(m_handle, &EFI_BLOCK_IO_PROTOCOL::GUID, gImageHandle, nullptr);
    return EFI_SUCCESS;
}

// Either password switches the locking off; the master password stays.
EFI_STATUS Drive::Disable(HDD_PASSWORD_KIND kind, const HDD_PASSWORD* password) {
    return Accepts(kind, *password) ? Remember(HDD_PASSWORD_USER, {}) : EFI_ACCESS_DENIED;
}

EFI_STATUS Drive::FreezeLock() {
    if ((Status() & HDD_SECURITY_LOCKED) != 0)
        return EFI_ACCESS_DENIED;
    Status() |= HDD_SECURITY_FROZEN;
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SendCommand(AHCI_DEVICE* device, const ATA_COMMAND* command) {
    if (*command != ATA_DISABLE_SETTINGS_PRESERVATION)
        return EFI_UNSUPPORTED;
    device->Identify[IDENTIFY_SATA_FEATURES_ENABLED] &= ~SATA_SETTINGS_PRESERVATION_BIT;
    return EFI_SUCCESS;
}

AHCI_BUS_PROTOCOL gBus{nullptr, SendCommand};

void AddIfSataDisk(EFI_HANDLE handle) {
    auto* info = HandleProtocol<EFI_DISK_INFO_PROTOCOL>(handle);
    AHCI_DEVICE device{.Next = gBus.FirstDevice};
    uint32_t size = sizeof(device.Identify);
    if (info == nullptr || info->Interface != EFI_DISK_INFO_AHCI_INTERFACE_GUID ||
        EFI_ERROR(info->Identify(info, device.Identify, &size)) ||
        (device.Identify[IDENTIFY_GENERAL] & NOT_A_DISK) != 0)
        return;
    auto* drive = new Drive(handle, device);
    gBus.FirstDevice = drive;
    InstallProtocol<HDD_SECURITY_PROTOCOL>(&handle, drive);
}

} // namespace

EFI_STATUS InstallDriveSecurity() {
    ConnectPciDevices(PciClass::SataController);
    for (const EFI_HANDLE handle : LocateHandles<EFI_BLOCK_IO_PROTOCOL>())
        AddIfSataDisk(handle);

    EFI_HANDLE controller = nullptr;
    const EFI_STATUS status = InstallProtocol(&controller, &gBus);
    return EFI_ERROR(status) ? status : InstallProtocol<void>(&controller, nullptr, DRIVE_SECURITY_READY_GUID);
}

} // namespace board
