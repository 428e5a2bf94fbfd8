#include "platform/device_paths.h"

#include <initializer_list>

#include "platform/protocol.h"

namespace {

constexpr size_t HEADER_SIZE = sizeof(EFI_DEVICE_PATH_PROTOCOL);

ByteSpan NodesBeforeEnd(const EFI_DEVICE_PATH_PROTOCOL* path) {
    size_t size = 0;
    for (const EFI_DEVICE_PATH_PROTOCOL& node : DevicePathNodes(path))
        size += node.Length;
    return {reinterpret_cast<const uint8_t*>(path), size};
}

PoolDevicePath JoinWithEndNode(std::initializer_list<ByteSpan> pieces) {
    PoolBytes path;
    for (const ByteSpan piece : pieces) {
        if (!path.AppendAll(piece))
            return nullptr;
    }
    if (!path.AppendAll(AsBytes(END_DEVICE_PATH_NODE)))
        return nullptr;
    return PoolDevicePath(reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL*>(path.Release()));
}

} // namespace

bool IsValidDevicePath(ByteSpan bytes) {
    for (size_t offset = 0;;) {
        const std::optional node = ReadAt<EFI_DEVICE_PATH_PROTOCOL>(bytes, offset);
        if (!node || node->Length < HEADER_SIZE || !FitsWithin(offset, node->Length, bytes.size()))
            return false;
        if (IsDevicePathEnd(&*node))
            return true;
        offset += node->Length;
    }
}

bool IsDevicePathEnd(const EFI_DEVICE_PATH_PROTOCOL* node) {
    return node->Length < HEADER_SIZE ||
           (node->Type == END_DEVICE_PATH_TYPE && node->SubType == END_ENTIRE_DEVICE_PATH_SUBTYPE);
}

const EFI_DEVICE_PATH_PROTOCOL* NextDevicePathNode(const EFI_DEVICE_PATH_PROTOCOL* node) {
    return reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(reinterpret_cast<const uint8_t*>(node) + node->Length);
}

const EFI_DEVICE_PATH_PROTOCOL* LastDevicePathNode(const EFI_DEVICE_PATH_PROTOCOL* path) {
    const EFI_DEVICE_PATH_PROTOCOL* last = nullptr;
    for (const EFI_DEVICE_PATH_PROTOCOL& node : DevicePathNodes(path))
        last = &node;
    return last;
}

ByteSpan DevicePathNodeBytes(const EFI_DEVICE_PATH_PROTOCOL& node) {
    return {reinterpret_cast<const uint8_t*>(&node), node.Length};
}

size_t DevicePathSize(const EFI_DEVICE_PATH_PROTOCOL* path) {
    return path != nullptr ? NodesBeforeEnd(path).size() + HEADER_SIZE : 0;
}

ByteSpan DevicePathBytes(const EFI_DEVICE_PATH_PROTOCOL* path) {
    return {reinterpret_cast<const uint8_t*>(path), DevicePathSize(path)};
}

bool DevicePathStartsWith(const EFI_DEVICE_PATH_PROTOCOL* path, const EFI_DEVICE_PATH_PROTOCOL* prefix) {
    const ByteSpan whole = NodesBeforeEnd(path);
    const ByteSpan start = NodesBeforeEnd(prefix);
    return start.size() <= whole.size() && std::equal(start.begin(), start.end(), whole.begin());
}

const EFI_DEVICE_PATH_PROTOCOL* DevicePathFromHandle(EFI_HANDLE handle) {
    return handle != nullptr ? HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(handle) : nullptr;
}

PoolDevicePath DuplicateDevicePath(const EFI_DEVICE_PATH_PROTOCOL* path) {
    return JoinWithEndNode({NodesBeforeEnd(path)});
}

PoolDevicePath AppendDevicePath(const EFI_DEVICE_PATH_PROTOCOL* first, const EFI_DEVICE_PATH_PROTOCOL* second) {
    return JoinWithEndNode({NodesBeforeEnd(first), NodesBeforeEnd(second)});
}

PoolDevicePath AppendDevicePathNode(const EFI_DEVICE_PATH_PROTOCOL* path, const EFI_DEVICE_PATH_PROTOCOL& node) {
    return JoinWithEndNode({NodesBeforeEnd(path), DevicePathNodeBytes(node)});
}

PoolDevicePath FileDevicePath(EFI_HANDLE device, std::u16string_view fileName) {
    constexpr char16_t TERMINATOR = 0;
    const size_t nodeSize = HEADER_SIZE + (fileName.size() + 1) * sizeof(char16_t);
    if (nodeSize > UINT16_MAX)
        return nullptr;
    FILEPATH_DEVICE_PATH header;
    header.Length = static_cast<uint16_t>(nodeSize);
    return JoinWithEndNode({NodesBeforeEnd(DevicePathFromHandle(device)), AsBytes(header), BytesOfElements(fileName),
                            AsBytes(TERMINATOR)});
}

PoolDevicePath FirmwareFileDevicePath(EFI_HANDLE volume, const EFI_GUID& fileName) {
    MEDIA_FW_VOL_FILEPATH_DEVICE_PATH node;
    node.FvFileName = fileName;
    return AppendDevicePathNode(DevicePathFromHandle(volume), node);
}

EFI_HANDLE FindHandleOnPath(const EFI_GUID& protocol, const EFI_DEVICE_PATH_PROTOCOL* path,
                            const EFI_DEVICE_PATH_PROTOCOL** rest) {
    EFI_HANDLE handle = nullptr;
    if (path == nullptr || EFI_ERROR(gBS->LocateDevicePath(&protocol, &path, &handle)))
        return nullptr;
    if (rest != nullptr)
        *rest = path;
    return handle;
}

bool DropLastDevicePathNode(EFI_DEVICE_PATH_PROTOCOL* path) {
    auto* last = const_cast<EFI_DEVICE_PATH_PROTOCOL*>(LastDevicePathNode(path));
    if (last != nullptr)
        *last = END_DEVICE_PATH_NODE;
    return last != nullptr;
}
