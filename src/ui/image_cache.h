#pragma once

#include <memory>
#include <string_view>

#include "platform/bytes.h"
#include "ui/image_ref.h"

class SkBitmap;

// Decodes each picture once and keeps it for the driver's life, so callers hold plain pointers. A picture that cannot
// be loaded gives the placeholder, which may itself be null, and is tried again at the next request.
class CImageCache {
public:
    static CImageCache& GetInstance();
    CImageCache();
    ~CImageCache();

    // Package images are cached by id alone.
    const SkBitmap* GetImage(const IMAGE_REF& image);
    // By a name of the file layer, such as "file://logo.png".
    const SkBitmap* GetImageByName(std::string_view name);
    // Copies opaque 32-bit pixels in Blt order. The next call with the same key changes the same bitmap.
    const SkBitmap* GetImageFromPixels(ByteSpan pixels, int width, int height, const EFI_GUID& key);

private:
    using Image = std::unique_ptr<SkBitmap>;

    // Owns pictures by the bytes of their keys.
    class Table {
    public:
        Table() = default;
        Table(const Table&) = delete;
        Table& operator=(const Table&) = delete;
        ~Table();

        SkBitmap* Find(ByteSpan key) const;
        SkBitmap* Add(ByteSpan key, Image image);

    private:
        struct Entry;
        Entry* entries_ = nullptr;
    };

    template <typename Loader>
    const SkBitmap* Lookup(Table& table, ByteSpan key, Loader load);

    Image placeholder_;
    Table by_name_;
    Table by_id_;
    Table by_guid_;
};
