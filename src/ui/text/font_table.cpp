#include "ui/text/font_table.h"

#include <SkData.h>
#include <SkGraphics.h>
#include <SkStream.h>
#include <SkTypeface.h>

#include <vector>

#include "platform/firmware_files.h"
#include "platform/state_reset.h"
#include "ui/files/vfs_file.h"

namespace {

struct FONT_TABLE_ENTRY {
    EFI_GUID FontFile;
    sk_sp<SkTypeface> Typeface;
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
    for (const EFI_GUID& file : {kRegularFontGuid, kBoldFontGuid, kDisplayFontGuid}) {
        if (sk_sp<SkTypeface> typeface = LoadTypeface(ReadFirmwareFileSection(file))) {
            gFontTable.push_back({file, std::move(typeface)});
        }
    }
}

void ReleaseSetupFonts() {
    gFontTable.clear();
    gBuiltInTypeface.reset();
    SkGraphics::PurgeFontCache();
}

SkTypeface* FindTypeface(const std::optional<EFI_GUID>& font) {
    for (const FONT_TABLE_ENTRY& entry : gFontTable) {
        if (entry.FontFile == font) {
            return entry.Typeface.get();
        }
    }
    return gFontTable.empty() ? GetBuiltInTypeface() : gFontTable.front().Typeface.get();
}
