/*
 * Builds the UEFI system table that the tests run against, and starts the driver under test on it.
 * StartFirmware has to come first: it fills the service tables, binds them and then installs the
 * protocols. LoadDriverImage puts setup data into the board's volume and makes an image handle
 * that points there, which StartDriver passes to the driver's entry. Records whose raw pointers go
 * into the handle database are kept until the process ends.
 */
#include "tests/host/firmware.h"

#include <unistd.h>

#include "core/startup/driver_entry.h"
#include "platform/device_paths.h"
#include "platform/uefi/hii.h"
#include "platform/uefi/image.h"
#include "tests/host/internal.h"
#include "tests/host/storage.h"

// Present in the coverage flavour only.
extern "C" [[gnu::weak]] int __llvm_profile_write_file(); // NOLINT(bugprone-reserved-identifier)

namespace host {
namespace {

constexpr EFI_GUID DRIVER_FILE = "7D1E4B60-2C95-4A8F-B3D7-58E0A6C91F24"_guid;
constexpr EFI_GUID SETUP_DATA_SUBTYPE = "FE612B72-203C-47B1-8560-A66D946EB371"_guid;

EFI_BOOT_SERVICES gBootServices{.Hdr = {.HeaderSize = sizeof(EFI_BOOT_SERVICES)}};
EFI_RUNTIME_SERVICES gRuntimeServices{.Hdr = {.HeaderSize = sizeof(EFI_RUNTIME_SERVICES)}};
EFI_SYSTEM_TABLE gSystemTable{.Hdr = {.Revision = 0x00020046, .HeaderSize = sizeof(EFI_SYSTEM_TABLE)},
                              .FirmwareVendor = u"Test firmware",
                              .RuntimeServices = &gRuntimeServices,
                              .BootServices = &gBootServices};
// Storage behind the system table's ConfigurationTable pointer; only InstallConfigurationTable
// changes it.
std::vector<EFI_CONFIGURATION_TABLE> gConfigurationTables;

EFI_STATUS EFIAPI InstallConfigurationTable(const EFI_GUID* guid, void* table) {
    // Erasing before adding keeps at most one entry per GUID: a new table replaces the old one,
    // and a null table just removes it.
    std::erase_if(gConfigurationTables, [&](const auto& entry) { return entry.VendorGuid == *guid; });
    if (table != nullptr)
        gConfigurationTables.push_back({*guid, table});
    // Adding an entry can move the vector's storage, so the pointer has to be published again
    // along with the count.
    gSystemTable.ConfigurationTable = gConfigurationTables.data();
    gSystemTable.NumberOfTableEntries = gConfigurationTables.size();
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI CalculateCrc32(const void* data, size_t size, uint32_t* crc) {
    *crc = Crc32({static_cast<const uint8_t*>(data), size});
    return EFI_SUCCESS;
}

void Append(Bytes& bytes, std::initializer_list<ByteSpan> pieces) {
    for (const ByteSpan piece : pieces)
        bytes.insert(bytes.end(), piece.begin(), piece.end());
}

// Like a real firmware's, these records stay for good.
void* KeepForGood(Bytes bytes) {
    // When the outer vector grows, its elements are moved and keep their buffers, so pointers
    // returned earlier stay valid.
    static std::vector<Bytes> kept;
    return kept.emplace_back(std::move(bytes)).data();
}

// `nodes` comes without an end node; it is added here. No nodes at all give a path of just the end
// node.
EFI_DEVICE_PATH_PROTOCOL* MakePath(Bytes nodes) {
    Append(nodes, {AsBytes(END_DEVICE_PATH_NODE)});
    return static_cast<EFI_DEVICE_PATH_PROTOCOL*>(KeepForGood(std::move(nodes)));
}

} // namespace

void StartFirmware() {
    // Binding the table sets gST, so a non-null value means the firmware is already up.
    if (gST != nullptr)
        return;
    // All services are in place before the table is bound, and protocols come after that, since
    // installing one may signal events through gBS.
    AddMemoryServices(gBootServices);
    AddEventServices(gBootServices);
    AddHandleServices(gBootServices);
    AddImageServices(gBootServices);
    AddClockServices(gBootServices, gRuntimeServices);
    AddVariableServices(gRuntimeServices);
    AddResetService(gRuntimeServices);
    gBootServices.InstallConfigurationTable = InstallConfigurationTable;
    gBootServices.CalculateCrc32 = CalculateCrc32;
    BindSystemTable(nullptr, &gSystemTable);

    // Static because the handle database keeps the pointer, not a copy.
    static EFI_LOADED_IMAGE_PROTOCOL image{.SystemTable = &gSystemTable};
    InstallProtocol(&gImageHandle, &image);
    InstallHiiDatabase();
    InstallHiiText();
    InstallHiiRouting();
    InstallReports();
    // Called for its effect: the first call creates the volume and lists the board's files.
    BoardVolume();
}

EFI_HANDLE LoadDriverImage() {
    return LoadDriverImage(ReadHostFile(BuildPath("generated/setup_data.bin")));
}

// Every call makes a new handle, but they all share one firmware file, so the latest setup data
// replaces that of earlier images.
EFI_HANDLE LoadDriverImage(ByteSpan setupData) {
    Bytes section;
    Append(section, {AsBytes(SETUP_DATA_SUBTYPE), setupData});
    // AddSection appends and a lookup takes the first match, so an old section left in place would
    // hide the new one.
    BoardVolume().RemoveFile(DRIVER_FILE);
    BoardVolume().AddSection(DRIVER_FILE, EFI_SECTION_FREEFORM_SUBTYPE_GUID, section);

    // The volume's handle and this file name together let the driver find its own file.
    MEDIA_FW_VOL_FILEPATH_DEVICE_PATH fileNode;
    fileNode.FvFileName = DRIVER_FILE;
    const EFI_LOADED_IMAGE_PROTOCOL image{
        .SystemTable = gST, .DeviceHandle = BoardVolume().Handle(), .FilePath = MakePath(ToBytes(AsBytes(fileNode)))};
    EFI_HANDLE handle = nullptr;
    // This first install creates the handle, the next one adds to it. The image is a local, so the
    // database gets a pointer to a kept copy.
    InstallProtocol(&handle, KeepForGood(ToBytes(AsBytes(image))), EFI_LOADED_IMAGE_PROTOCOL::GUID);
    InstallProtocol(&handle, KeepForGood(ReadHostFile(BuildPath("generated/driver_strings.hii"))),
                    EFI_HII_PACKAGE_LIST_PROTOCOL_GUID);
    return handle;
}

EFI_STATUS StartDriver() {
    return SetupDriverEntry(LoadDriverImage(), gST);
}

EFI_STATUS StartDriver(ByteSpan setupData) {
    return SetupDriverEntry(LoadDriverImage(setupData), gST);
}

EFI_HANDLE AddDevice(std::initializer_list<ByteSpan> nodes) {
    Bytes path;
    Append(path, nodes);
    EFI_HANDLE handle = nullptr;
    InstallProtocol(&handle, MakePath(path));
    return handle;
}

EFI_HANDLE AddPciDevice(uint8_t device, uint8_t function, std::initializer_list<ByteSpan> nodes) {
    ACPI_HID_DEVICE_PATH root;
    root.HID = ACPI_HID_PCI_ROOT;
    root.UID = 0;
    PCI_DEVICE_PATH pci;
    pci.Device = device;
    pci.Function = function;
    // The nodes are joined first because AddDevice takes a list whose length is fixed here. An
    // empty piece adds nothing.
    Bytes rest;
    Append(rest, nodes);
    return AddDevice({AsBytes(root), AsBytes(pci), rest});
}

// Encodes each unit by itself, in one to three bytes. U+20AC has two trailing bytes: 0xE0 | 0x2
// gives E2, then come 82 and AC.
std::string ToUtf8(std::u16string_view text) {
    std::string result;
    for (const char16_t unit : text) {
        const int trailing = unit < 0x80 ? 0 : unit < 0x800 ? 1 : 2;
        constexpr uint8_t LEAD_MARKS[] = {0x00, 0xC0, 0xE0};
        result += static_cast<char>(LEAD_MARKS[trailing] | unit >> 6 * trailing);
        for (int i = trailing - 1; i >= 0; --i)
            result += static_cast<char>(0x80 | (unit >> 6 * i & 0x3F));
    }
    return result;
}

// A lead byte starts a unit with its payload bits and each continuation byte shifts in six more:
// C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9. This covers sequences of up to three bytes. A
// continuation byte at the very start has no unit to extend and becomes one itself.
std::u16string ToUtf16(std::string_view text) {
    std::u16string result;
    for (const char character : text) {
        const auto byte = static_cast<uint8_t>(character);
        if ((byte & 0xC0) == 0x80 && !result.empty())
            result.back() = static_cast<char16_t>(result.back() << 6 | (byte & 0x3F));
        else
            result += static_cast<char16_t>(byte < 0x80 ? byte : byte & (byte < 0xE0 ? 0x1F : 0x0F));
    }
    return result;
}

void ExitProcess(bool passed) {
    // _exit runs no exit handlers and flushes no streams, so buffered output and the coverage
    // profile are written by hand before it.
    std::fflush(nullptr);
    if (__llvm_profile_write_file != nullptr)
        __llvm_profile_write_file();
    _exit(passed ? EXIT_SUCCESS : EXIT_FAILURE);
}

} // namespace host
