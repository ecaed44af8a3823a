#include "tests/support/uefi/display.h"

#include <algorithm>
#include <fstream>

#include "platform/pool.h"
#include "platform/services.h"
#include "tests/support/uefi/binding.h"

namespace {

void AppendPngChunk(ByteWriter& png, std::string_view type, ByteSpan data) {
    const Bytes body = ByteWriter().Append(ContentBytes(type)).Append(data).Take();
    png.U32BigEndian(static_cast<UINT32>(data.size())).Append(body).U32BigEndian(Crc32(body));
}

// A zlib stream of stored blocks.
Bytes WrapUncompressed(ByteSpan data) {
    constexpr UINT32 kAdlerModulus = 65521;
    UINT32 low = 1;
    UINT32 high = 0;
    for (UINT8 byte : data) {
        low = (low + byte) % kAdlerModulus;
        high = (high + low) % kAdlerModulus;
    }
    ByteWriter stream;
    stream.U16BigEndian(0x7801);
    while (!data.empty()) {
        const auto length = static_cast<UINT16>(std::min<size_t>(data.size(), UINT16_MAX));
        stream.U8(length == data.size()).U16(length).U16(static_cast<UINT16>(~length)).Append(data.first(length));
        data = data.subspan(length);
    }
    return stream.U32BigEndian(high << 16 | low).Take();
}

}  // namespace

FakeDisplay::FakeDisplay() {
    BIND_METHOD(EFI_GRAPHICS_OUTPUT_PROTOCOL, QueryMode);
    BIND_METHOD(EFI_GRAPHICS_OUTPUT_PROTOCOL, SetMode);
    BIND_METHOD(EFI_GRAPHICS_OUTPUT_PROTOCOL, Blt);
    Mode = &mode_;
    SetModes({{800, 600}, {1024, 768}, {1920, 1080}}, 1);
}

void FakeDisplay::SetModes(std::vector<Resolution> modes, UINT32 current) {
    modes_ = std::move(modes);
    mode_.MaxMode = static_cast<UINT32>(modes_.size());
    SetMode(current);
}

std::vector<UINT32> FakeDisplay::PixelsOf(const Area& area) const {
    std::vector<UINT32> pixels;
    pixels.reserve(area.width * area.height);
    for (size_t y = area.y; y < area.y + area.height; ++y) {
        for (size_t x = area.x; x < area.x + area.width; ++x) {
            pixels.push_back(Pixel(x, y));
        }
    }
    return pixels;
}

size_t FakeDisplay::CountPixels(UINT32 rgb, const Area& area) const {
    size_t count = 0;
    for (size_t y = area.y; y < area.y + area.height; ++y) {
        for (size_t x = area.x; x < area.x + area.width; ++x) {
            count += Pixel(x, y) == (rgb & 0xFFFFFF);
        }
    }
    return count;
}

void FakeDisplay::SavePng(const std::string& path) const {
    Bytes rows;
    for (size_t i = 0; i < pixels_.size(); ++i) {
        if (i % width() == 0) {
            rows.push_back(0);
        }
        for (int shift : {16, 8, 0}) {
            rows.push_back(static_cast<UINT8>(pixels_[i] >> shift));
        }
    }
    constexpr UINT8 kBitsPerChannel = 8;
    constexpr UINT8 kTrueColor = 2;
    ByteWriter png;
    png.U64(Signature("\x89PNG\r\n\x1A\n"));
    AppendPngChunk(
        png, "IHDR",
        ByteWriter().U32BigEndian(width()).U32BigEndian(height()).U8(kBitsPerChannel).U8(kTrueColor).Fill(3).bytes());
    AppendPngChunk(png, "IDAT", WrapUncompressed(rows));
    AppendPngChunk(png, "IEND", {});
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.bytes().data()), static_cast<std::streamsize>(png.size()));
}

EFI_GRAPHICS_OUTPUT_MODE_INFORMATION FakeDisplay::InfoOf(UINT32 mode) const {
    return {.HorizontalResolution = modes_[mode].width,
            .VerticalResolution = modes_[mode].height,
            .PixelFormat = PixelBltOnly,
            .PixelsPerScanLine = modes_[mode].width};
}

EFI_STATUS FakeDisplay::QueryMode(UINT32 mode, UINTN* size, EFI_GRAPHICS_OUTPUT_MODE_INFORMATION** info) {
    if (mode >= modes_.size()) {
        return EFI_INVALID_PARAMETER;
    }
    *size = sizeof(**info);
    *info =
        reinterpret_cast<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION*>(PoolBuffer::CopyOf(BytesOf(InfoOf(mode))).Release());
    return *info ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS FakeDisplay::SetMode(UINT32 mode) {
    if (mode >= modes_.size()) {
        return EFI_UNSUPPORTED;
    }
    ++mode_sets;
    mode_.Mode = mode;
    info_ = InfoOf(mode);
    pixels_ = std::vector<UINT32>(size_t{width()} * height());
    return EFI_SUCCESS;
}

EFI_STATUS FakeDisplay::Blt(EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer, EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation,
                            UINTN source_x, UINTN source_y, UINTN target_x, UINTN target_y, UINTN columns, UINTN rows,
                            UINTN delta) {
    const bool reads_screen = operation == EfiBltVideoToBltBuffer || operation == EfiBltVideoToVideo;
    const bool writes_screen = operation != EfiBltVideoToBltBuffer;
    const auto on_screen = [&](UINTN x, UINTN y) { return Fits(width(), x, columns) && Fits(height(), y, rows); };
    if (columns == 0 || rows == 0 || (reads_screen && !on_screen(source_x, source_y)) ||
        (writes_screen && !on_screen(target_x, target_y))) {
        return EFI_INVALID_PARAMETER;
    }
    const size_t stride = delta ? delta / sizeof(*buffer) : columns;
    const auto address = [&](bool screen, UINTN x, UINTN y) -> void* {
        return screen ? static_cast<void*>(&pixels_[y * width() + x]) : buffer + y * stride + x;
    };
    for (UINTN i = 0; i < rows; ++i) {
        const UINTN row = target_y > source_y ? rows - 1 - i : i;
        void* target = address(writes_screen, target_x, target_y + row);
        if (operation == EfiBltVideoFill) {
            std::fill_n(static_cast<UINT32*>(target), columns, *Load<UINT32>(BytesOf(*buffer)));
        } else {
            std::memmove(target, address(reads_screen, source_x, source_y + row), columns * sizeof(*buffer));
        }
    }
    if (writes_screen) {
        blits.push_back({target_x, target_y, columns, rows});
    }
    return EFI_SUCCESS;
}
