#pragma once

#include <map>
#include <memory>
#include <string>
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

    template <typename Key, typename Loader>
    const SkBitmap* Lookup(std::map<Key, Image>& table, const Key& key, Loader load);

    Image placeholder_;
    std::map<std::string, Image> by_name_;
    std::map<UINT16, Image> by_id_;
    std::map<EFI_GUID, Image> by_guid_;
};
