#pragma once

#include "platform/bytes.h"
#include "platform/uefi/types.h"

#include <memory>
#include <span>
#include <string_view>

class SkBitmap;

// Decodes each picture once and keeps it for good. A failed load is kept too, and yields the fallback picture, which is
// normally absent: every caller must accept null.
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

    CImageCache();
    // The entry under the key, or null; an entry without a bitmap is a load that failed.
    static Entry* Find(Entry* table, ByteSpan key);
    const SkBitmap* Shown(const Entry& entry) const;
    // Keeps the result of a load under the key, whether it succeeded or not.
    const SkBitmap* Add(Entry*& table, ByteSpan key, std::unique_ptr<SkBitmap> bitmap);

    const SkBitmap* m_fallback;
    Entry* m_byPath = nullptr;
    Entry* m_byNumber = nullptr;
    Entry* m_byGuid = nullptr;
};
