#include "gui/image/file_port.h"

#include "platform/protocol.h"
#include "platform/uefi/image.h"
#include "platform/uefi/storage.h"

#include <string>

namespace {

constexpr uint8_t BUILT_IN_FONT[] = {
#include "resources/built_in_font.inc"
};

constexpr std::pair<std::string_view, ByteSpan> BUILT_IN_FILES[] = {{BUILT_IN_FONT_NAME, BUILT_IN_FONT}};

constexpr std::string_view FILE_SCHEME = "file://";
constexpr std::string_view FILE_SYSTEM_PREFIX = "fs";
constexpr size_t MAX_NAME_LENGTH = 511;

bool StartsWithIgnoringCase(std::string_view text, std::string_view lowerCasePrefix) {
    const auto same = [](char wanted, char given) {
        return wanted == (given >= 'A' && given <= 'Z' ? given - 'A' + 'a' : given);
    };
    return text.size() >= lowerCasePrefix.size() &&
           std::equal(lowerCasePrefix.begin(), lowerCasePrefix.end(), text.begin(), same);
}

// `device` is what follows "fs": a number, a colon and the path.
EFI_OPEN_FILE* OpenOnDevice(std::string_view device) {
    const std::string name = std::string(FILE_SYSTEM_PREFIX).append(device);
    return name.size() <= MAX_NAME_LENGTH ? EfiOpen(name) : nullptr;
}

EFI_OPEN_FILE* OpenOnFileSystem(size_t index, std::string_view path) {
    return OpenOnDevice(std::to_string(index).append(":\\").append(path));
}

bool NamesFileSystem(std::string_view path) {
    const size_t digitsEnd = path.find_first_not_of("0123456789", FILE_SYSTEM_PREFIX.size());
    return StartsWithIgnoringCase(path, FILE_SYSTEM_PREFIX) && digitsEnd != path.npos &&
           digitsEnd > FILE_SYSTEM_PREFIX.size() && path.substr(digitsEnd).starts_with(":\\");
}

std::optional<size_t> FindBootFileSystem() {
    const auto* image = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(gImageHandle);
    const PoolArray<EFI_HANDLE> handles = LocateHandles<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>();
    const auto found = image ? std::find(handles.begin(), handles.end(), image->DeviceHandle) : handles.end();
    return found == handles.end() ? std::nullopt : std::optional<size_t>(found - handles.begin());
}

EFI_OPEN_FILE* SearchFileSystems(std::string_view path) {
    RefreshFileDeviceLists();
    const std::optional<size_t> boot = FindBootFileSystem();
    EFI_OPEN_FILE* file = boot ? OpenOnFileSystem(*boot, path) : nullptr;
    if (!file && NamesFileSystem(path)) {
        file = OpenOnDevice(path.substr(FILE_SYSTEM_PREFIX.size()));
    }
    for (size_t index = 0; !file && index < CountFileSystems(); ++index) {
        if (index != boot) {
            file = OpenOnFileSystem(index, path);
        }
    }
    return file;
}

} // namespace

std::unique_ptr<PortFile> OpenPortFile(std::string_view path) {
    auto file = std::make_unique<PortFile>();
    if (StartsWithIgnoringCase(path, FILE_SCHEME)) {
        file->firmwareFile.reset(SearchFileSystems(path.substr(FILE_SCHEME.size())));
        return file->firmwareFile ? std::move(file) : nullptr;
    }
    for (const auto& [name, contents] : BUILT_IN_FILES) {
        if (name == path) {
            file->memory = contents;
            return file;
        }
    }
    return nullptr;
}

EFI_STATUS SeekPortFile(PortFile& file, size_t offset, SeekOrigin origin) {
    if (file.firmwareFile) {
        return EfiSeek(file.firmwareFile.get(), static_cast<int64_t>(offset), origin);
    }
    if (offset > file.memory.size()) {
        return EFI_INVALID_PARAMETER;
    }
    file.memoryPosition = origin == SeekOrigin::Start ? 0 : origin == SeekOrigin::End ? file.memory.size() : offset;
    return EFI_SUCCESS;
}

size_t ReadPortFile(PortFile& file, MutableByteSpan buffer) {
    size_t count = buffer.size();
    if (file.firmwareFile) {
        return EFI_ERROR(EfiRead(file.firmwareFile.get(), buffer.data(), &count)) ? 0 : count;
    }
    if (!FitsWithin(file.memoryPosition, count, file.memory.size())) {
        return 0;
    }
    CopyBytes(buffer, file.memory.subspan(file.memoryPosition));
    file.memoryPosition += count;
    return count;
}
