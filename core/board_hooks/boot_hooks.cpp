#include "core/board_hooks/boot_hooks.h"

#include <array>

#include "core/board_hooks/setup_hooks.h"
#include "core/boot/boot_options.h"
#include "core/boot/legacy_groups.h"
#include "core/boot/loader_paths.h"
#include "core/util/events.h"
#include "platform/device_paths.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/hardware.h"
#include "platform/protocol.h"
#include "platform/protocols/board_boot.h"
#include "platform/protocols/post_signals.h"
#include "platform/text.h"
#include "platform/uefi/acpi.h"
#include "platform/variables.h"

namespace {

constexpr size_t TABLE_ALIGNMENT = 16;
constexpr size_t RSDP_SIZE = 36;
constexpr size_t SMBIOS_ENTRY_POINT_SIZE = 31;
constexpr char FIRMWARE_MARKER[] = "IFE$";

constexpr uint32_t MSR_SYSTEM_CONFIGURATION = 0xC0010010;
constexpr uint64_t FIXED_RANGE_DRAM_ATTRIBUTES = 0xC0000; // enables them, and lets them be changed
// The fixed ranges of 0xF0000 to 0xFFFFF, then those of 0xE0000 to 0xEFFFF.
constexpr std::array<uint32_t, 4> LEGACY_REGION_MTRRS{0x26E, 0x26F, 0x26C, 0x26D};
constexpr uint64_t READ_AND_WRITE_DRAM = 0x1818181818181818;

TABLE_COPY gRsdpCopy{};

void SetLegacyRegionWritable(bool writable) {
    static std::array<uint64_t, LEGACY_REGION_MTRRS.size()> saved;
    const uint64_t configuration = ReadMsr(MSR_SYSTEM_CONFIGURATION);
    WriteMsr(MSR_SYSTEM_CONFIGURATION, configuration | FIXED_RANGE_DRAM_ATTRIBUTES);
    for (size_t index = 0; index < saved.size(); ++index) {
        if (writable) {
            saved[index] = ReadMsr(LEGACY_REGION_MTRRS[index]);
        }
        WriteMsr(LEGACY_REGION_MTRRS[index], writable ? READ_AND_WRITE_DRAM : saved[index]);
    }
    WriteMsr(MSR_SYSTEM_CONFIGURATION, configuration);
}

const void* FindRsdp() {
    const void* rsdp = FindConfigurationTable(EFI_ACPI_20_TABLE_GUID);
    return rsdp != nullptr ? rsdp : FindConfigurationTable(EFI_ACPI_10_TABLE_GUID);
}

// A file system driver may ignore the blanks around a name, and take either kind of slash.
bool LeadsToParentFolder(std::u16string_view path) {
    while (!path.empty()) {
        const std::u16string_view name = path.substr(0, path.find_first_of(u"\\/"));
        if (name.find_first_not_of(u". ") == name.npos && name.find(u"..") != name.npos) {
            return true;
        }
        path.remove_prefix(std::min(name.size() + 1, path.size()));
    }
    return false;
}

// Null when no loader is wanted, or its folder does not lie under "EFI".
PoolString RequestedVendorLoader() {
    const auto* assist = LocateProtocol<LOADER_ASSIST_PROTOCOL>();
    if (assist == nullptr) {
        return nullptr;
    }
    VENDOR_LOADER_INFO info{};
    assist->GetLoaderInfo(&info);
    if (info.Present != 1 || !assist->IsLoaderRequested()) {
        return nullptr;
    }
    const std::u16string_view folder = BoundedText(info.Folder);
    if (folder.size() == std::size(info.Folder) || LeadsToParentFolder(folder)) {
        return nullptr;
    }
    return FormatToPool(u"EFI\\%s\\Boot\\bootmgfw.efi", folder);
}

bool IsFileOnFixedDisk(EFI_HANDLE volume, const char16_t* path) {
    const auto* blockIo = HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(volume);
    FileHandle root;
    FileHandle file;
    return blockIo != nullptr && !blockIo->Media->RemovableMedia && !EFI_ERROR(OpenRootDirectory(volume, root)) &&
           !EFI_ERROR(OpenFileIn(*root, path, EFI_FILE_MODE_READ, file));
}

} // namespace

// A legacy system must find the compatibility module's own table, not the copy.
void ClearLegacyRegion() {
    if (gRsdpCopy.Address != nullptr && ReadStoredCsmLaunch() == CSM_LAUNCHED) {
        SetLegacyRegionWritable(true);
        std::memset(gRsdpCopy.Address, 0, gRsdpCopy.Size);
        SetLegacyRegionWritable(false);
    }
}

void DeleteLastBootVariable() {
    DeleteVariable(u"LastBoot", FAST_BOOT_VARIABLE_GUID);
}

// The legacy BIOS goes on with the next device of the group at each call.
void RetryLegacyGroupDevices() {
    BbsInfo info;
    if (EFI_ERROR(ReadBbsInfo(info))) {
        return;
    }
    const std::optional<uint16_t> number = ReadVariableAs<uint16_t>(u"BootCurrent", EFI_GLOBAL_VARIABLE_GUID);
    const BOOT_OPTION_ENTRY* option = number ? FindBootOption(*number) : nullptr;
    if (option == nullptr || !option->IsLegacy()) {
        return;
    }
    for (size_t device = 1; device < option->legacyDevices.size(); ++device) {
        if (auto* legacyBios = LocateProtocol<EFI_LEGACY_BIOS_PROTOCOL>()) {
            legacyBios->LegacyBoot(legacyBios, option->DevicePath(), 0, nullptr);
        }
    }
}

void PublishTablesForLoader() {
    const void* rsdp = FindRsdp();
    const auto* copier = LocateProtocol<TABLE_COPY_PROTOCOL>();
    if (rsdp == nullptr || copier == nullptr || VariableExists(u"Exitflag", TABLE_COPY_PROTOCOL::GUID)) {
        return;
    }
    TABLE_COPY copy{};
    if (!EFI_ERROR(copier->Copy(rsdp, TABLE_ALIGNMENT, RSDP_SIZE, &copy))) {
        gRsdpCopy = copy;
    }
    copier->Copy(FIRMWARE_MARKER, TABLE_ALIGNMENT, sizeof(FIRMWARE_MARKER), &copy);
    if (const void* smbios = FindConfigurationTable(SMBIOS_TABLE_GUID)) {
        copier->Copy(smbios, TABLE_ALIGNMENT, SMBIOS_ENTRY_POINT_SIZE, &copy);
    }
}

void CallBootNotifyBefore() {
    if (const auto* notify = LocateProtocol<BOOT_NOTIFY_PROTOCOL>()) {
        notify->BeforeBoot();
    }
}

void LaunchVendorOsLoader() {
    const PoolString path = RequestedVendorLoader();
    if (!path) {
        return;
    }
    for (const EFI_HANDLE volume : LocateHandles<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>()) {
        EFI_HANDLE image = nullptr;
        if (IsFileOnFixedDisk(volume, path.get()) &&
            !EFI_ERROR(LoadBootImage(FileDevicePath(volume, path.get()).get(), image))) {
            SignalEventByProtocolInstall(BEFORE_IMAGE_START_SIGNAL_GUID);
            gBS->StartImage(image, nullptr, nullptr);
        }
    }
}

void CallBootNotifyAfter() {
    if (const auto* notify = LocateProtocol<BOOT_NOTIFY_PROTOCOL>()) {
        notify->AfterBoot();
    }
}
