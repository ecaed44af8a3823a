// Draws a picture and a font from its own firmware file, and a string from its HII resource, through Skia.

#include <SkCanvas.h>
#include <SkCodec.h>
#include <SkStream.h>
#include <SkTypeface.h>

#include "platform/firmware_files.h"
#include "platform/hardware.h"
#include "platform/image_main.h"
#include "platform/services.h"
#include "platform/status_code.h"
#include "platform/uefi/graphics.h"
#include "platform/uefi/hii.h"
#include "string_ids.h"

namespace {

constexpr EFI_GUID kPictureSection = Guid("0D0E0A01-0000-4000-8000-000000000001");
constexpr EFI_GUID kFontSection = Guid("0D0E0A01-0000-4000-8000-000000000002");

SkStreamAsset* OpenSection(const EFI_GUID& sub_type) {
    PoolBuffer content;
    ReadOwnFreeformSection(sub_type, content);
    return new SkMemoryStream(content.data(), content.size(), true);
}

SkBitmap DecodePicture() {
    const std::unique_ptr<SkCodec> codec(SkCodec::NewFromStream(OpenSection(kPictureSection)));
    SkBitmap picture;
    picture.allocN32Pixels(codec->getInfo().width(), codec->getInfo().height());
    codec->getPixels(picture.info(), picture.getPixels(), picture.rowBytes());
    return picture;
}

std::u16string FrenchLanguageName() {
    auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
    auto* strings = LocateProtocol<EFI_HII_STRING_PROTOCOL>();
    EFI_HII_HANDLE packages = nullptr;
    database->NewPackageList(database, HandleProtocol<EFI_HII_PACKAGE_LIST_HEADER>(gImageHandle), nullptr, &packages);
    CHAR16 name[32] = {};
    UINTN size = sizeof(name);
    strings->GetString(strings, "fr-FR", packages, kStrLanguageName, name, &size, nullptr);
    return name;
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
    SkBitmap frame;
    frame.allocN32Pixels(320, 200);
    SkCanvas canvas(frame);
    canvas.clear(SK_ColorBLACK);
    canvas.drawBitmap(DecodePicture(), 10, 10);

    SkPaint paint;
    paint.setTypeface(sk_sp<SkTypeface>(SkTypeface::CreateFromStream(OpenSection(kFontSection))));
    paint.setAntiAlias(true);
    paint.setSubpixelText(true);
    paint.setHinting(SkPaint::kNo_Hinting);
    paint.setColor(SK_ColorWHITE);
    paint.setTextSize(14);
    paint.setTextEncoding(SkPaint::kUTF16_TextEncoding);
    const std::u16string text = FrenchLanguageName();
    canvas.drawText(text.data(), ContentBytes(text).size(), 10, 150, paint);

    auto* screen = LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
    screen->Blt(screen, static_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(frame.getPixels()), EfiBltBufferToVideo, 0, 0, 0, 0,
                frame.width(), frame.height(), 0);
    Trace("drawn");
    Halt();
}
