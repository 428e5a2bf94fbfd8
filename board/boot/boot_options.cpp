/*
 * Brings the stored boot options into line with the loaders and drives that are present now.
 * RefreshBootOptions connects all devices, has ListWantedOptions build the wanted list, strikes
 * from it what is already stored, removes the board's own leftovers and adds the rest. Each UEFI
 * option carries a signature behind its path, by which a later start tells it from an option that
 * someone else stored. The connecting has to come first, since drives and file systems are found
 * by their protocols.
 */
#include "board/boot/boot_options.h"

#include "board/boot/drives.h"
#include "board/boot/legacy_bios.h"
#include "board/boot/option_store.h"
#include "board/forms/board_forms.h"
#include "board/forms/live_forms.h"
#include "platform/device_paths.h"
#include "platform/files.h"
#include "platform/protocol.h"

namespace board {
namespace {

enum BootDeviceControl : uint8_t { UEFI_AND_LEGACY, LEGACY_ONLY, UEFI_ONLY };
constexpr uint8_t CSM_LAUNCHED = 1;

// The board signs its UEFI options with a second device path. Optional data would reach the loader's command line.
constexpr EFI_GUID BOARD_OPTION_GUID = "A25E7B10-6C3D-4F89-B4D1-08F97C2A63E5"_guid;

struct WantedOption {
    std::u16string description;
    Bytes filePathList;
};

Bytes BoardSignature() {
    VENDOR_DEVICE_PATH node;
    node.Guid = BOARD_OPTION_GUID;
    Bytes signature;
    Append(signature, AsBytes(node));
    Append(signature, AsBytes(END_DEVICE_PATH_NODE));
    return signature;
}

bool IsBoardOption(const StoredOption& option) {
    // An option whose first path is a BBS path counts whoever stored it; any other must have
    // exactly the signature behind its first path.
    return NodeAs<BBS_BBS_DEVICE_PATH>(option.Path()) != nullptr ||
           SameBytes(ByteSpan(option.filePathList).subspan(DevicePathSize(option.Path())), BoardSignature());
}

// It comes back at every start, active and hidden, and the boot run would end up in it.
bool IsStockMenu(const StoredOption& option) {
    return (option.attributes & LOAD_OPTION_HIDDEN) != 0 &&
           NodeAs<MEDIA_FW_VOL_FILEPATH_DEVICE_PATH>(LastDevicePathNode(option.Path())) != nullptr;
}

bool HasLoader(EFI_HANDLE volume) {
    FileHandle root;
    FileHandle loader;
    return !EFI_ERROR(OpenRootDirectory(volume, root)) &&
           !EFI_ERROR(OpenFileIn(*root, REMOVABLE_MEDIA_LOADER, EFI_FILE_MODE_READ, loader));
}

// A fixed disk is named by its partition, so that the option follows it to another port.
WantedOption DescribeLoader(const Drive& drive, EFI_HANDLE volume) {
    const PoolDevicePath fullPath = FileDevicePath(volume, REMOVABLE_MEDIA_LOADER);
    const auto* partition = drive.removable ? nullptr : FindDevicePathNode<HARDDRIVE_DEVICE_PATH>(fullPath.get());
    WantedOption option{partition != nullptr ? u"UEFI OS" : u"UEFI: " + drive.model, {}};
    Append(option.filePathList, DevicePathBytes(partition != nullptr ? partition : fullPath.get()));
    Append(option.filePathList, BoardSignature());
    return option;
}

void AddLoaders(const Drive& drive, std::vector<WantedOption>& wanted) {
    for (const EFI_HANDLE volume : LocateHandles<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>()) {
        // A partition's path begins with the path of its disk, so this picks the drive's own
        // volumes; two with a loader give two options.
        if (DevicePathStartsWith(DevicePathFromHandle(volume), drive.path) && HasLoader(volume))
            wanted.push_back(DescribeLoader(drive, volume));
    }
}

std::vector<WantedOption> ListWantedOptions() {
    const auto setup = CurrentSetting<SetupVariable>();
    // Without the support module the stored choice is ignored: LEGACY_ONLY with CsmLaunch at 0
    // still gives UEFI_ONLY.
    const uint8_t control = setup.CsmLaunch == CSM_LAUNCHED ? setup.BootDeviceControl : uint8_t{UEFI_ONLY};
    const std::vector<Drive> drives = ListDrives();
    std::vector<WantedOption> wanted;
    if (control != LEGACY_ONLY) {
        for (const Drive& drive : drives)
            AddLoaders(drive, wanted);
    }
    if (control != UEFI_ONLY) {
        for (const LegacyDeviceKind& kind : InstallLegacyBios(drives))
            wanted.push_back({std::u16string(kind.name), MakeLegacyOptionPath(kind)});
    }
    return wanted;
}

} // namespace

void RefreshBootOptions() {
    for (const EFI_HANDLE handle : LocateAllHandles())
        gBS->ConnectController(handle, nullptr, nullptr, true);

    std::vector<WantedOption> missing = ListWantedOptions();
    for (const StoredOption& stored : ReadBootOptions()) {
        // Only the first path is compared, without the signature, so an option that an operating
        // system stored for the same target also prevents a second one.
        const auto hasSameTarget = [&stored](const WantedOption& wanted) {
            const ByteSpan target = DevicePathBytes(stored.Path());
            return SameBytes(target,
                             ByteSpan(wanted.filePathList).first(std::min(target.size(), wanted.filePathList.size())));
        };
        // What matches leaves the missing list, so a second board option with the same target
        // finds nothing there and is removed as a duplicate.
        const bool stillWanted = std::erase_if(missing, hasSameTarget) > 0;
        if (IsStockMenu(stored) || (IsBoardOption(stored) && !stillWanted))
            RemoveBootOption(stored.number);
    }
    for (const WantedOption& option : missing)
        AddBootOption(option.description, option.filePathList);
}

} // namespace board
