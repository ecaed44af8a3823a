#include "boot/graphics/overclock_badge.h"

#include <array>
#include <optional>

#include "boot/graphics/post_graphics.h"
#include "boot/graphics/post_pictures.h"
#include "boot/image_ids.h"
#include "boot/processor/cpu_info_ops.h"
#include "platform/firmware_files.h"
#include "platform/hardware.h"
#include "platform/modules/oc_settings.h"
#include "platform/modules/pcd_tokens.h"
#include "platform/modules/platform_register.h"
#include "platform/setup_bytes.h"

namespace {

// From the left edge of the badge.
constexpr INTN kTensOffset = 206;
constexpr INTN kUnitsOffset = 231;
constexpr INTN kSignOffset = 256;
constexpr INTN kTotalWidth = 285;

// Of the badge's top above the logo's bottom.
constexpr INTN kScaledLogoOverlap = 40;
constexpr INTN kCenteredLogoOverlap = 100;

constexpr std::array kDigits = {image::kOcDigit0, image::kOcDigit1, image::kOcDigit2, image::kOcDigit3,
                                image::kOcDigit4, image::kOcDigit5, image::kOcDigit6, image::kOcDigit7,
                                image::kOcDigit8, image::kOcDigit9};

UINT8 ReadRegister(PLATFORM_REGISTER_PROTOCOL& registers, UINT16 index) {
    UINT8 value = 0;
    return EFI_ERROR(registers.ReadRegister(&registers, index, &value)) ? 0 : value;
}

// In MHz; 0 when it is unknown. Family 15h counts differently, but has no core clock to compare with either.
UINT32 GetStockClock(PLATFORM_REGISTER_PROTOCOL& registers) {
    return CPU_INFO_OPS::ClockFromFidDid(ReadRegister(registers, kPlatformRegisterStockMultiplier),
                                         ReadRegister(registers, kPlatformRegisterStockDivisor));
}

// The percentage to show; 0 for no badge.
UINT32 GetBadgePercent() {
    auto* registers = LocateProtocol<PLATFORM_REGISTER_PROTOCOL>();
    if (!registers || ReadRegister(*registers, kPlatformRegisterBadgeVeto) == 1) {
        return 0;
    }
    const Bytes settings = ReadVariable(kOcSettingsVariable).value_or(Bytes());
    return Load<UINT8>(settings, kOcOptimal).value_or(0) != 0 ? GetCpuOverclockPercent() : 0;
}

// Without a logo the centred badge stands where a logo of no height would end; the scaled one has no
// logo shape to be fitted by, which would divide by its width of 0, so it is not drawn.
std::optional<INTN> GetBadgeTop(PixelSize screen) {
    if (IsScaledLogoMode()) {
        if (gLastLogoSize.Width == 0) {
            return std::nullopt;
        }
        const UINTN height = FitIntoLogoBox(gLastLogoSize, screen).Height;
        return CenterOnLogoLine(height, screen) + static_cast<INTN>(height) - kScaledLogoOverlap;
    }
    return static_cast<INTN>((screen.Height + gLastLogoSize.Height) / 2) - kCenteredLogoOverlap;
}

void DrawBadgePicture(const EFI_GUID& picture, INTN offset) {
    const PixelSize screen = GetScreenResolution();
    const std::optional<INTN> top = GetBadgeTop(screen);
    if (!top) {
        return;
    }
    const INTN left = (static_cast<INTN>(screen.Width) - kTotalWidth) / 2;
    DrawImage(ReadFirmwareFileSection(picture).span(), {.X = left + offset, .Y = *top, .AllowModeChange = true});
}

}  // namespace

UINT32 GetCpuOverclockPercent() {
    auto* registers = LocateProtocol<PLATFORM_REGISTER_PROTOCOL>();
    if (!registers || !SelectCpuInfoOps()) {
        return 0;
    }
    // Both clocks are in MHz times 10000, which is the nominal base clock in units of 10 kHz.
    const UINT64 stock = UINT64{GetStockClock(*registers)} * 10000;
    const UINT64 current = UINT64{CPU_INFO_OPS::GetP0CoreClock()} * (ReadPcd<UINT32>(kPcdBaseClock).value_or(0) / 100);
    return stock != 0 && current > stock ? static_cast<UINT32>((current - stock) * 100 / stock) : 0;
}

void DrawOcBadge() {
    if (GetBadgePercent() != 0) {
        DrawBadgePicture(image::kOcBadge, 0);
    }
}

void DrawOcPercentTens() {
    if (const UINT32 percent = GetBadgePercent(); percent != 0 && percent / 10 < kDigits.size()) {
        DrawBadgePicture(kDigits[percent / 10], kTensOffset);
    }
}

void DrawOcPercentUnits() {
    if (const UINT32 percent = GetBadgePercent(); percent != 0) {
        DrawBadgePicture(kDigits[percent % 10], kUnitsOffset);
    }
}

void DrawOcPercentSign() {
    if (GetBadgePercent() != 0) {
        DrawBadgePicture(image::kOcPercentSign, kSignOffset);
    }
}
