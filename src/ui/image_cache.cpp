#include "ui/image_cache.h"

#include <cstdlib>
#include <cstring>
#include <utility>

// Firmware has no exit(), which is what uthash would call without memory.
#define uthash_fatal(message) std::abort()
#include <uthash.h>

#include "platform/firmware_files.h"
#include "platform/services.h"
#include "platform/state_reset.h"
#include "ui/files/vfs_file.h"
#include "ui/image_decoder.h"
#include "ui/render/pool_bitmap.h"

namespace {

constexpr std::string_view kPlaceholderName = "file://invalid.png";
constexpr size_t kLongestName = 255;
constexpr size_t kLargestImageFile = 16 * 1024 * 1024;

// Two runs of ids name the sections of an image instead of images.
constexpr UINT16 kFirstSectionId = 2385;
constexpr UINT16 kSectionsPerRun = 30;
constexpr UINT16 kSectionIdCount = 2 * kSectionsPerRun;

std::unique_ptr<CImageCache> gImageCache;

const StateReset kReset([] { gImageCache.reset(); });

std::unique_ptr<SkBitmap> LoadImageFile(std::string_view name) {
    return DecodeImage(VfsReadWholeFile(name, kLargestImageFile).span());
}

std::unique_ptr<SkBitmap> LoadFirmwareVolumeImage(const EFI_GUID& file) {
    return DecodeImage(ReadFirmwareFileSection(file).span());
}

std::unique_ptr<SkBitmap> LoadPackageImage(const IMAGE_REF& image) {
    const auto* resources = LocateProtocol<IMAGE_RESOURCES_PROTOCOL>();
    if (!resources) {
        return nullptr;
    }
    const void* data = nullptr;
    UINTN size = 0;
    const int section = image.Id - kFirstSectionId;
    const EFI_STATUS status = section >= 0 && section < kSectionIdCount
                                  ? resources->GetSection(&image.Package, image.Id, kImageSectionPicture,
                                                          section % kSectionsPerRun, &data, &size)
                                  : resources->GetImage(&image.Package, image.Id, &data, &size);
    return EFI_ERROR(status) || !data ? nullptr : DecodeImage({static_cast<const UINT8*>(data), size});
}

}  // namespace

struct CImageCache::Table::Entry {
    Bytes Key;
    Image Picture;
    UT_hash_handle hh;
};

CImageCache::Table::~Table() {
    Entry* entry = entries_;
    HASH_CLEAR(hh, entries_);
    while (entry) {
        delete std::exchange(entry, static_cast<Entry*>(entry->hh.next));
    }
}

SkBitmap* CImageCache::Table::Find(ByteSpan key) const {
    Entry* entry = nullptr;
    HASH_FIND(hh, entries_, key.data(), key.size(), entry);
    return entry ? entry->Picture.get() : nullptr;
}

SkBitmap* CImageCache::Table::Add(ByteSpan key, Image image) {
    auto* entry = new Entry{ToBytes(key), std::move(image), {}};
    HASH_ADD_KEYPTR(hh, entries_, entry->Key.data(), entry->Key.size(), entry);
    return entry->Picture.get();
}

CImageCache& CImageCache::GetInstance() {
    if (!gImageCache) {
        gImageCache = std::make_unique<CImageCache>();
    }
    return *gImageCache;
}

CImageCache::CImageCache() : placeholder_(LoadImageFile(kPlaceholderName)) {}

CImageCache::~CImageCache() = default;

template <typename Loader>
const SkBitmap* CImageCache::Lookup(Table& table, ByteSpan key, Loader load) {
    if (const SkBitmap* cached = table.Find(key)) {
        return cached;
    }
    Image image = load();
    return image ? table.Add(key, std::move(image)) : placeholder_.get();
}

const SkBitmap* CImageCache::GetImage(const IMAGE_REF& image) {
    if (image.Id == 0) {
        return Lookup(by_guid_, BytesOf(image.Package), [&] { return LoadFirmwareVolumeImage(image.Package); });
    }
    return Lookup(by_id_, BytesOf(image.Id), [&] { return LoadPackageImage(image); });
}

const SkBitmap* CImageCache::GetImageByName(std::string_view name) {
    if (name.size() > kLongestName) {
        return placeholder_.get();
    }
    return Lookup(by_name_, ContentBytes(name), [&] { return LoadImageFile(name); });
}

const SkBitmap* CImageCache::GetImageFromPixels(ByteSpan pixels, int width, int height, const EFI_GUID& key) {
    SkBitmap bitmap;
    if (pixels.empty() || !AllocateBitmap(bitmap, width, height)) {
        return placeholder_.get();
    }
    if (pixels.size() >= bitmap.getSize()) {
        std::memcpy(bitmap.getPixels(), pixels.data(), bitmap.getSize());
        MakeOpaque(bitmap);
    }
    // Nodes point at the cached bitmap, so it is changed rather than replaced.
    SkBitmap* cached = by_guid_.Find(BytesOf(key));
    if (!cached) {
        cached = by_guid_.Add(BytesOf(key), std::make_unique<SkBitmap>());
    }
    cached->swap(bitmap);
    return cached;
}
