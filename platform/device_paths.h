// Walking and building device paths. A path from outside the firmware passes `IsValidDevicePath` before any walk.
#pragma once

#include <string_view>

#include "platform/bytes.h"
#include "platform/pool.h"
#include "platform/uefi/device_path.h"

using PoolDevicePath = PoolPtr<EFI_DEVICE_PATH_PROTOCOL>;

// Whether `bytes` start with whole nodes up to an end node.
bool IsValidDevicePath(ByteSpan bytes);

// A node too short for its own header ends a walk as well.
bool IsDevicePathEnd(const EFI_DEVICE_PATH_PROTOCOL* node);
const EFI_DEVICE_PATH_PROTOCOL* NextDevicePathNode(const EFI_DEVICE_PATH_PROTOCOL* node);

// The nodes before the end node: `for (const EFI_DEVICE_PATH_PROTOCOL& node : DevicePathNodes(path))`.
class DevicePathNodes {
public:
    struct End {};

    explicit DevicePathNodes(const EFI_DEVICE_PATH_PROTOCOL* path) : m_node(path) {}

    DevicePathNodes begin() const { return *this; }
    End end() const { return {}; }
    bool operator==(End) const { return m_node == nullptr || IsDevicePathEnd(m_node); }
    void operator++() { m_node = NextDevicePathNode(m_node); }
    const EFI_DEVICE_PATH_PROTOCOL& operator*() const { return *m_node; }

private:
    const EFI_DEVICE_PATH_PROTOCOL* m_node;
};

// The node as a `Node`, if it is of that kind and long enough; else null.
template <typename Node>
const Node* NodeAs(const EFI_DEVICE_PATH_PROTOCOL* node) {
    const bool matches =
        node != nullptr && node->Type == Node::TYPE && node->SubType == Node::SUB_TYPE && node->Length >= sizeof(Node);
    return matches ? static_cast<const Node*>(node) : nullptr;
}

// The first node of that kind, or null.
template <typename Node>
const Node* FindDevicePathNode(const EFI_DEVICE_PATH_PROTOCOL* path) {
    for (const EFI_DEVICE_PATH_PROTOCOL& node : DevicePathNodes(path)) {
        if (const Node* found = NodeAs<Node>(&node))
            return found;
    }
    return nullptr;
}

// The node before the end node; null for an empty path.
const EFI_DEVICE_PATH_PROTOCOL* LastDevicePathNode(const EFI_DEVICE_PATH_PROTOCOL* path);

// The bytes of one node, header included.
ByteSpan DevicePathNodeBytes(const EFI_DEVICE_PATH_PROTOCOL& node);

// The size of the path with its end node; 0 for null.
size_t DevicePathSize(const EFI_DEVICE_PATH_PROTOCOL* path);
ByteSpan DevicePathBytes(const EFI_DEVICE_PATH_PROTOCOL* path);

// Whether the nodes of `prefix` are the first nodes of `path`.
bool DevicePathStartsWith(const EFI_DEVICE_PATH_PROTOCOL* path, const EFI_DEVICE_PATH_PROTOCOL* prefix);

// The handle's own path, or null.
const EFI_DEVICE_PATH_PROTOCOL* DevicePathFromHandle(EFI_HANDLE handle);

// The handle with that protocol whose path is the longest start of `path`, or null. `rest` gets what is left over.
EFI_HANDLE FindHandleOnPath(const EFI_GUID& protocol, const EFI_DEVICE_PATH_PROTOCOL* path,
                            const EFI_DEVICE_PATH_PROTOCOL** rest = nullptr);
// Ends the path one node earlier; false when it has none.
bool DropLastDevicePathNode(EFI_DEVICE_PATH_PROTOCOL* path);

// These return a new path, or null without memory. A null path counts as an empty one.
PoolDevicePath DuplicateDevicePath(const EFI_DEVICE_PATH_PROTOCOL* path);
PoolDevicePath AppendDevicePath(const EFI_DEVICE_PATH_PROTOCOL* first, const EFI_DEVICE_PATH_PROTOCOL* second);
PoolDevicePath AppendDevicePathNode(const EFI_DEVICE_PATH_PROTOCOL* path, const EFI_DEVICE_PATH_PROTOCOL& node);
// The path of a file on `device`; the file node alone when `device` is null.
PoolDevicePath FileDevicePath(EFI_HANDLE device, std::u16string_view fileName);
// The path of a file in the firmware volume on the handle `volume`.
PoolDevicePath FirmwareFileDevicePath(EFI_HANDLE volume, const EFI_GUID& fileName);
