#include "boot/post/bgrt.h"

#include "platform/build_settings.h"
#include "platform/services.h"
#include "platform/state_reset.h"
#include "platform/uefi/acpi_table.h"

BGRT_TABLE* gBgrtTable = nullptr;
UINTN gBgrtTableKey = 0;

namespace {

constexpr UINT8 kStatusDisplayed = 1;
constexpr UINT8 kImageTypeBmp = 0;

BGRT_TABLE gTable;
PageBuffer gImage;

void ForgetTable() {
    gBgrtTable = nullptr;
    gBgrtTableKey = 0;
    gImage = {};
}

const StateReset kReset(ForgetTable);

// ACPI's text fields have no terminator when they are full.
template <size_t N>
void SetField(char (&field)[N], std::string_view text) {
    text.copy(field, N);
}

BGRT_TABLE BuildBgrtTable(const void* image, UINT32 x, UINT32 y) {
    BGRT_TABLE table{
        .Length = sizeof(BGRT_TABLE),
        .Revision = 1,
        .OemRevision = gBuildSettings.AcpiOemRevision,
        .CreatorRevision = gBuildSettings.AcpiCreatorRevision,
        .Version = 1,
        .Status = kStatusDisplayed,
        .ImageType = kImageTypeBmp,
        .ImageAddress = reinterpret_cast<UINTN>(image),
        .ImageOffsetX = x,
        .ImageOffsetY = y,
    };
    SetField(table.Signature, "BGRT");
    SetField(table.OemId, "KORVEN");
    SetField(table.OemTableId, gBuildSettings.AcpiOemTableId);
    SetField(table.CreatorId, "QOR ");
    table.Checksum = static_cast<UINT8>(-Sum8(BytesOf(table)));
    return table;
}

}  // namespace

void InstallBgrtTable(PageBuffer bmp_image, UINT32 x, UINT32 y) {
    auto* acpi = LocateProtocol<EFI_ACPI_TABLE_PROTOCOL>();
    const BGRT_TABLE table = BuildBgrtTable(bmp_image.data(), x, y);
    UINTN key = 0;
    if (!acpi || EFI_ERROR(acpi->InstallAcpiTable(acpi, &table, sizeof(table), &key))) {
        return;
    }
    // An earlier table would go on pointing at the image that is freed here.
    RemoveBgrt();
    gTable = table;
    gImage = std::move(bmp_image);
    gBgrtTable = &gTable;
    gBgrtTableKey = key;
}

void InvalidateBgrt() {
    if (!gBgrtTable) {
        return;
    }
    gBgrtTable->Checksum += std::exchange(gBgrtTable->Status, 0);
    auto* acpi = LocateProtocol<EFI_ACPI_TABLE_PROTOCOL>();
    if (acpi && !EFI_ERROR(acpi->UninstallAcpiTable(acpi, gBgrtTableKey))) {
        gBgrtTableKey = 0;
        acpi->InstallAcpiTable(acpi, gBgrtTable, sizeof(BGRT_TABLE), &gBgrtTableKey);
    }
}

void RemoveBgrt() {
    auto* acpi = LocateProtocol<EFI_ACPI_TABLE_PROTOCOL>();
    if (gBgrtTable && acpi && !EFI_ERROR(acpi->UninstallAcpiTable(acpi, gBgrtTableKey))) {
        ForgetTable();
    }
}
