#pragma once

#include "platform/uefi/types.h"

#include <memory>
#include <span>
#include <string_view>

class SkBitmap;

// Decodes each picture once and keeps it for good. A failed load is not remembered and yields the fallback picture,
// which is normally absent: every caller must accept null.
class CImageCache {
public:
    static CImageCache& GetInstance();

    // "file://..." on the file systems, or the name of a built-in file.
    const SkBitmap* GetByPath(std::string_view path);
    // Picture `id` of an image set (the set is not part of the key), or with id 0 the firmware file of that GUID.
    const SkBitmap* GetByResource(const EFI_GUID& source, uint32_t id);
    // Always takes the new pixels, which replace those kept under the key.
    const SkBitmap* GetByPixels(std::span<const uint32_t> pixels, int32_t width, int32_t height, const EFI_GUID& key);

private:
    struct Entry;
    using Key = std::span<const std::byte>;

    CImageCache();
    template <typename Load>
    const SkBitmap* FindOrLoad(Entry*& table, Key key, Load load);

    static std::unique_ptr<SkBitmap> LoadFromPath(std::string_view path);
    static std::unique_ptr<SkBitmap> LoadFromVolumeFile(const EFI_GUID& file);
    static std::unique_ptr<SkBitmap> LoadFromImageProtocol(const EFI_GUID& imageSet, uint16_t id);

    const SkBitmap* m_fallback;
    Entry* m_byPath = nullptr;
    Entry* m_byNumber = nullptr;
    Entry* m_byGuid = nullptr;
};
