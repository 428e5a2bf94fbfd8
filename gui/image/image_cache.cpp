#include "gui/image/image_cache.h"

#include "core/logo/firmware_sections.h"
#include "gui/image/file_port.h"
#include "gui/image/image_decoder.h"
#include "platform/protocol.h"
#include "platform/protocols/image_resource.h"
#include "platform/protocols/picture_ids.h"

#include "SkBitmap.h"

#include <vector>

#define HASH_NONFATAL_OOM 1
#include <uthash.h>

namespace {

constexpr std::string_view FALLBACK_PATH = "file://invalid.png";
constexpr size_t MAX_PATH_LENGTH = 255;

// The ids that the provider serves as frames. Each range is a little wider than its sequence, and the provider refuses
// the ids at the rim.
struct FrameRange {
    uint16_t firstId;
    uint16_t lastId;
    uint16_t firstFrameId;
};

constexpr uint32_t SEQUENCE_FRAME_COUNT = 28;
constexpr FrameRange FRAME_RANGES[] = {
    {PICTURE_SEQUENCE_A_FRAMES - 1, PICTURE_SEQUENCE_B_FRAMES - 1, PICTURE_SEQUENCE_A_FRAMES},
    {PICTURE_SEQUENCE_B_FRAMES, PICTURE_SEQUENCE_B_FRAMES + SEQUENCE_FRAME_COUNT + 1, PICTURE_SEQUENCE_B_FRAMES},
};

std::unique_ptr<SkBitmap> LoadFromPath(std::string_view path) {
    const std::unique_ptr<PortFile> file = OpenPortFile(path);
    PoolBytes data;
    if (!file || !data.Resize(file->GetSize()) || ReadPortFile(*file, data) != data.size()) {
        return nullptr;
    }
    return DecodePicture(data);
}

std::unique_ptr<SkBitmap> LoadFromVolumeFile(const EFI_GUID& file) {
    PoolBytes data;
    return EFI_ERROR(ReadFvRawSection(file, data)) ? nullptr : DecodePicture(data);
}

std::unique_ptr<SkBitmap> LoadFromImageProtocol(const EFI_GUID& imageSet, uint16_t id) {
    const auto* provider = LocateProtocol<IMAGE_RESOURCE_PROTOCOL>();
    if (!provider) {
        return nullptr;
    }
    const auto range = std::find_if(std::begin(FRAME_RANGES), std::end(FRAME_RANGES),
                                    [id](const FrameRange& each) { return id >= each.firstId && id <= each.lastId; });
    const uint8_t* data = nullptr;
    size_t size = 0;
    const EFI_STATUS status =
        range == std::end(FRAME_RANGES)
            ? provider->GetImage(&imageSet, id, &data, &size)
            : provider->GetImageFrame(&imageSet, id, SEQUENCE_FRAME_COUNT, id - range->firstFrameId, &data, &size);
    return status == EFI_SUCCESS && data ? DecodePicture({data, size}) : nullptr;
}

std::unique_ptr<SkBitmap> CopyPixels(std::span<const uint32_t> pixels, int32_t width, int32_t height) {
    auto bitmap = std::make_unique<SkBitmap>();
    if (pixels.empty() || width <= 0 || height <= 0 || !bitmap->tryAllocN32Pixels(width, height)) {
        return nullptr;
    }
    bitmap->eraseColor(SK_ColorTRANSPARENT);
    CopyBytes({static_cast<uint8_t*>(bitmap->getPixels()), bitmap->getSize()}, BytesOfElements(pixels));
    return bitmap;
}

} // namespace

struct CImageCache::Entry {
    std::vector<uint8_t> key;
    std::unique_ptr<SkBitmap> bitmap;
    UT_hash_handle hh{};
};

CImageCache& CImageCache::GetInstance() {
    static CImageCache& instance = *new CImageCache;
    return instance;
}

CImageCache::CImageCache() : m_fallback(LoadFromPath(FALLBACK_PATH).release()) {}

// NOLINTNEXTLINE(readability-function-size): the hash table's macros expand to many statements.
CImageCache::Entry* CImageCache::Find(Entry* table, ByteSpan key) {
    Entry* entry = nullptr;
    HASH_FIND(hh, table, key.data(), key.size(), entry);
    return entry;
}

const SkBitmap* CImageCache::Shown(const Entry& entry) const {
    return entry.bitmap ? entry.bitmap.get() : m_fallback;
}

// A failed load is kept as an entry without a bitmap: a damaged or missing picture costs its search and decode once,
// not at every paint that asks for it.
// NOLINTNEXTLINE(readability-function-size): the hash table's macros expand to many statements.
const SkBitmap* CImageCache::Add(Entry*& table, ByteSpan key, std::unique_ptr<SkBitmap> bitmap) {
    std::unique_ptr<Entry> entry(new Entry{{key.begin(), key.end()}, std::move(bitmap)});
    HASH_ADD_KEYPTR(hh, table, entry->key.data(), entry->key.size(), entry.get());
    return entry->hh.tbl ? Shown(*entry.release()) : m_fallback;
}

const SkBitmap* CImageCache::GetByPath(std::string_view path) {
    if (path.size() > MAX_PATH_LENGTH) {
        return m_fallback;
    }
    const Entry* cached = Find(m_byPath, BytesOfElements(path));
    return cached ? Shown(*cached) : Add(m_byPath, BytesOfElements(path), LoadFromPath(path));
}

const SkBitmap* CImageCache::GetByResource(const EFI_GUID& source, uint32_t id) {
    const auto number = static_cast<uint16_t>(id);
    if (number == 0) {
        const Entry* cached = Find(m_byGuid, AsBytes(source));
        return cached ? Shown(*cached) : Add(m_byGuid, AsBytes(source), LoadFromVolumeFile(source));
    }
    const Entry* cached = Find(m_byNumber, AsBytes(number));
    return cached ? Shown(*cached) : Add(m_byNumber, AsBytes(number), LoadFromImageProtocol(source, number));
}

const SkBitmap* CImageCache::GetByPixels(std::span<const uint32_t> pixels, int32_t width, int32_t height,
                                         const EFI_GUID& key) {
    std::unique_ptr<SkBitmap> bitmap = CopyPixels(pixels, width, height);
    if (!bitmap) {
        return m_fallback;
    }
    Entry* cached = Find(m_byGuid, AsBytes(key));
    if (!cached) {
        return Add(m_byGuid, AsBytes(key), std::move(bitmap));
    }
    if (!cached->bitmap) {
        cached->bitmap = std::move(bitmap);
    } else {
        // The bitmap object stays, so that no view is left pointing at a freed one.
        cached->bitmap->swap(*bitmap);
    }
    return cached->bitmap.get();
}
