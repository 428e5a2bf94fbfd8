/*
 * Fakes the boot services that load, start and unload images, with functions of the test in place
 * of machine code. MakeImage stores a function in a table and returns a few bytes that hold a
 * signature and the table index. LoadImage gets such bytes from a buffer or through a device path,
 * looks the function up and publishes a loaded-image protocol on a new handle. StartImage calls
 * the function and then drops the image through UnloadImage, which also serves images that never
 * ran.
 */
#include "tests/host/images.h"

#include <list>

#include "platform/device_paths.h"
#include "platform/files.h"
#include "platform/firmware_files.h"
#include "platform/text.h"
#include "tests/host/firmware.h"
#include "tests/host/internal.h"

namespace host {
namespace {

constexpr uint32_t IMAGE_SIGNATURE = 0x54535A4D; // "MZST"

struct ImageBytes {
    uint32_t signature;
    uint32_t program;
};

struct Program {
    ImageCode code;
    EFI_STATUS loadStatus;
};

struct Image {
    EFI_HANDLE handle;
    // A copy, so that a MakeImage call made by the running function, which may move the elements
    // of gPrograms, leaves that function in place.
    Program program;
    Bytes filePath;
    EFI_LOADED_IMAGE_PROTOCOL protocol;
};

// Entries are only appended. Removing one would make image bytes that were already handed out name
// another function.
std::vector<Program> gPrograms;
// A list, because installed protocols are pointers into its elements, which must not move when
// other images come or go.
std::list<Image> gImages;

// Puts a backslash before the name in each node: nodes "EFI" and "A.EFI" give "\EFI\A.EFI". A node
// of another kind makes the result empty, which ReadFromFileSystem treats as not found.
std::u16string FileNameOf(const EFI_DEVICE_PATH_PROTOCOL* path) {
    std::u16string name;
    for (const EFI_DEVICE_PATH_PROTOCOL& node : DevicePathNodes(path)) {
        if (NodeAs<FILEPATH_DEVICE_PATH>(&node) == nullptr)
            return u"";
        name += u'\\';
        ByteReader reader(DevicePathNodeBytes(node).subspan(sizeof(node)));
        while (const char16_t character = reader.U16())
            name += character;
    }
    return name;
}

EFI_STATUS ReadFromFileSystem(EFI_HANDLE device, const EFI_DEVICE_PATH_PROTOCOL* path, ImageBytes& bytes) {
    const std::u16string name = FileNameOf(path);
    FileHandle root;
    FileHandle file;
    // Only the start of the file is asked for, so a longer file loads just as well.
    size_t size = sizeof(bytes);
    if (name.empty() || EFI_ERROR(OpenRootDirectory(device, root)) ||
        EFI_ERROR(OpenFileIn(*root, name.c_str(), EFI_FILE_MODE_READ, file)))
        return EFI_NOT_FOUND;
    return file->Read(file.get(), &size, &bytes);
}

EFI_STATUS ReadFromVolume(EFI_HANDLE device, const EFI_DEVICE_PATH_PROTOCOL* path, ImageBytes& bytes) {
    const auto* node = NodeAs<MEDIA_FW_VOL_FILEPATH_DEVICE_PATH>(path);
    PoolBytes section;
    if (node == nullptr || EFI_ERROR(ReadVolumeSection(*HandleProtocol<EFI_FIRMWARE_VOLUME2_PROTOCOL>(device),
                                                       node->FvFileName, EFI_SECTION_PE32, 0, section)))
        return EFI_NOT_FOUND;
    CopyBytes(AsMutableBytes(bytes), section);
    return EFI_SUCCESS;
}

// Leaves `path` at the part that lies on `device`.
EFI_STATUS ReadImage(const EFI_DEVICE_PATH_PROTOCOL*& path, BOOLEAN bootPolicy, EFI_HANDLE& device, ImageBytes& bytes) {
    if (path == nullptr)
        return EFI_NOT_FOUND;
    // Each search starts from the same `path`, and the first kind of device that matches decides
    // how the bytes are read.
    if (!EFI_ERROR(gBS->LocateDevicePath(&EFI_FIRMWARE_VOLUME2_PROTOCOL::GUID, &path, &device)))
        return ReadFromVolume(device, path, bytes);
    if (!EFI_ERROR(gBS->LocateDevicePath(&EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::GUID, &path, &device)))
        return ReadFromFileSystem(device, path, bytes);
    if (EFI_ERROR(gBS->LocateDevicePath(&EFI_LOAD_FILE_PROTOCOL::GUID, &path, &device)))
        return EFI_NOT_FOUND;
    auto* loader = HandleProtocol<EFI_LOAD_FILE_PROTOCOL>(device);
    size_t size = sizeof(bytes);
    return loader->LoadFile(loader, path, bootPolicy, &size, &bytes);
}

EFI_STATUS EFIAPI LoadImage(BOOLEAN bootPolicy, EFI_HANDLE parent, const EFI_DEVICE_PATH_PROTOCOL* path,
                            const void* source, size_t sourceSize, EFI_HANDLE* handle) {
    // Zeroed, so that a file too short to fill the record fails the signature check below.
    ImageBytes bytes{};
    EFI_HANDLE device = nullptr;
    // A source buffer wins over the path: no device is searched, and DeviceHandle stays null.
    if (source != nullptr)
        CopyBytes(AsMutableBytes(bytes), ToBytes({static_cast<const uint8_t*>(source), sourceSize}));
    else if (const EFI_STATUS status = ReadImage(path, bootPolicy, device, bytes); EFI_ERROR(status))
        return status;
    if (bytes.signature != IMAGE_SIGNATURE || bytes.program >= gPrograms.size())
        return EFI_UNSUPPORTED;

    const Program& program = gPrograms[bytes.program];
    // EFI_SECURITY_VIOLATION falls through, so the caller gets an error and a handle together and
    // has to unload that image itself.
    if (EFI_ERROR(program.loadStatus) && program.loadStatus != EFI_SECURITY_VIOLATION)
        return program.loadStatus;
    Image& image = gImages.emplace_back(Image{nullptr, program, ToBytes(DevicePathBytes(path))});
    // Filled in once the element is in the list, since FilePath points into the element's own copy
    // of the path.
    image.protocol = {.ParentHandle = parent,
                      .SystemTable = gST,
                      .DeviceHandle = device,
                      .FilePath = reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL*>(image.filePath.data()),
                      .ImageCodeType = EfiLoaderCode,
                      .ImageDataType = EfiLoaderData};
    InstallProtocol(&image.handle, &image.protocol);
    *handle = image.handle;
    return program.loadStatus;
}

auto FindImage(EFI_HANDLE handle) {
    return std::find_if(gImages.begin(), gImages.end(), [&](const Image& image) { return image.handle == handle; });
}

EFI_STATUS EFIAPI UnloadImage(EFI_HANDLE handle) {
    const auto image = FindImage(handle);
    if (image == gImages.end())
        return EFI_INVALID_PARAMETER;
    // The protocol goes first, because it lies inside the element that the next line frees.
    UninstallProtocol(handle, &image->protocol);
    gImages.erase(image);
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI StartImage(EFI_HANDLE handle, size_t* exitDataSize, char16_t** exitData) {
    const auto image = FindImage(handle);
    if (image == gImages.end())
        return EFI_INVALID_PARAMETER;
    if (EFI_ERROR(image->program.loadStatus))
        return image->program.loadStatus;
    const EFI_STATUS status = image->program.code(image->protocol);
    // The image goes whether its function succeeded or failed; `image` must not be used after
    // this.
    UnloadImage(handle);
    if (exitDataSize != nullptr && exitData != nullptr) {
        *exitDataSize = 0;
        *exitData = nullptr;
    }
    return status;
}

} // namespace

void AddImageServices(EFI_BOOT_SERVICES& services) {
    services.LoadImage = LoadImage;
    services.StartImage = StartImage;
    services.UnloadImage = UnloadImage;
}

Bytes MakeImage(ImageCode code, EFI_STATUS loadStatus) {
    gPrograms.push_back({std::move(code), loadStatus});
    // The index of the entry just added: the third program gets 2.
    return ToBytes(AsBytes(ImageBytes{IMAGE_SIGNATURE, static_cast<uint32_t>(gPrograms.size() - 1)}));
}

size_t LoadedImageCount() {
    return gImages.size();
}

} // namespace host
