#include "ui/text/font_table.h"

#include <SkData.h>
#include <SkGraphics.h>
#include <SkStream.h>
#include <SkTypeface.h>

#include <array>
#include <vector>

#include "platform/firmware_files.h"
#include "platform/state_reset.h"
#include "ui/files/vfs_file.h"

namespace {

// The first two are drawn with on every page; the display face only where a page asks for it, so it is read then.
constexpr std::array kFontFiles = {kRegularFontGuid, kBoldFontGuid, kDisplayFontGuid};
constexpr size_t kFontsReadAtLoad = 2;

struct FONT_TABLE_ENTRY {
    EFI_GUID FontFile;
    // Empty until the file has been looked for; null when it was missing or no font.
    std::optional<sk_sp<SkTypeface>> Typeface;
};

std::vector<FONT_TABLE_ENTRY> gFontTable;
sk_sp<SkTypeface> gBuiltInTypeface;

const StateReset kReset(ReleaseSetupFonts);

// Null when the data is no font.
sk_sp<SkTypeface> MakeTypeface(sk_sp<SkData> data) {
    return sk_sp<SkTypeface>(SkTypeface::CreateFromStream(new SkMemoryStream(std::move(data))));
}

// The typeface owns the file, since the glyph cache may keep it beyond the table's life.
sk_sp<SkTypeface> LoadTypeface(PoolBuffer file) {
    const size_t size = file.size();
    const auto release = [](const void* address, void*) { FreePoolAndClear(&address); };
    return file ? MakeTypeface(SkData::MakeWithProc(file.Release(), size, release, nullptr)) : nullptr;
}

SkTypeface* TypefaceOf(FONT_TABLE_ENTRY& entry) {
    if (!entry.Typeface) {
        entry.Typeface = LoadTypeface(ReadFirmwareFileSection(entry.FontFile));
    }
    return entry.Typeface->get();
}

SkTypeface* GetBuiltInTypeface() {
    if (!gBuiltInTypeface) {
        const ByteSpan font = VfsOpenForRead(kBuiltInFontName)->GetBuiltInData();
        gBuiltInTypeface = MakeTypeface(SkData::MakeWithoutCopy(font.data(), font.size()));
    }
    return gBuiltInTypeface.get();
}

}  // namespace

void LoadSetupFonts() {
    gFontTable.clear();
    for (const EFI_GUID& file : kFontFiles) {
        gFontTable.push_back({file, std::nullopt});
    }
    for (size_t entry = 0; entry < kFontsReadAtLoad; ++entry) {
        TypefaceOf(gFontTable[entry]);
    }
}

void ReleaseSetupFonts() {
    gFontTable.clear();
    gBuiltInTypeface.reset();
    SkGraphics::PurgeFontCache();
}

SkTypeface* FindTypeface(const std::optional<EFI_GUID>& font) {
    for (FONT_TABLE_ENTRY& entry : gFontTable) {
        if (entry.FontFile == font) {
            if (SkTypeface* typeface = TypefaceOf(entry)) {
                return typeface;
            }
            break;
        }
    }
    // The first font that is there stands in, as it would had all been read at once.
    for (FONT_TABLE_ENTRY& entry : gFontTable) {
        if (SkTypeface* typeface = TypefaceOf(entry)) {
            return typeface;
        }
    }
    return GetBuiltInTypeface();
}
