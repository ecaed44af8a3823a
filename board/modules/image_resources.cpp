/*
 * Opens image packages from the firmware files and hands out pictures by identifier, type and
 * index. OpenPackage reads a file, checks its header and keeps both the file and its parsed table
 * in gOpenPackages; GetSection searches that table, and GetImage is the shorthand for a whole
 * image. A package has to be opened before its pictures can be fetched.
 */
#include "board/modules/image_resources.h"

#include <algorithm>
#include <vector>

#include "platform/firmware_files.h"
#include "platform/modules/image_resources.h"
#include "platform/services.h"
#include "platform/state_reset.h"

namespace {

constexpr UINT32 kSignature = 0x50474D49;  // "IMGP"
constexpr UINT8 kWholeImage = 0;

// Mirrors the table in the file, which follows the signature and the count, hence the size check
// below. Offset counts from the start of the file, not from the end of the table.
struct PACKAGE_ENTRY {
    UINT16 Id;
    UINT8 SectionType;
    UINT8 SectionIndex;
    UINT32 Offset;
    UINT32 Size;
};
static_assert(sizeof(PACKAGE_ENTRY) == 12);

struct PACKAGE {
    EFI_GUID Name;
    PoolBuffer File;
    std::vector<PACKAGE_ENTRY> Entries;
};

std::vector<PACKAGE> gOpenPackages;

const StateReset kReset([] { gOpenPackages.clear(); });

auto FindPackage(const EFI_GUID& name) {
    return std::ranges::find(gOpenPackages, name, &PACKAGE::Name);
}

EFI_STATUS EFIAPI OpenPackage(const EFI_GUID* name) {
    if (!name) {
        return EFI_INVALID_PARAMETER;
    }
    // Opening twice succeeds and keeps one entry. Opens are not counted, so a single close removes
    // the package.
    if (FindPackage(*name) != gOpenPackages.end()) {
        return EFI_SUCCESS;
    }
    PoolBuffer file = ReadFirmwareFileSection(*name);
    if (!file) {
        return EFI_NOT_FOUND;
    }
    ByteReader reader(file.span());
    const UINT32 signature = reader.U32();
    const ByteSpan table = reader.Take(reader.U32() * sizeof(PACKAGE_ENTRY));
    // The reader's state is tested after both the header and the table were taken, so one test
    // covers a file too short for either.
    if (signature != kSignature || !reader.ok()) {
        return EFI_VOLUME_CORRUPTED;
    }
    gOpenPackages.push_back({*name, std::move(file), LoadArray<PACKAGE_ENTRY>(table)});
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ClosePackage(const EFI_GUID* name) {
    if (!name) {
        return EFI_INVALID_PARAMETER;
    }
    const auto package = FindPackage(*name);
    if (package == gOpenPackages.end()) {
        return EFI_NOT_STARTED;
    }
    // Erasing drops the file buffer along with the table, so pictures obtained from this package
    // must no longer be used.
    gOpenPackages.erase(package);
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetSection(const EFI_GUID* name, UINT16 id, UINT8 type, UINT32 index, const void** data,
                             UINTN* size) {
    if (!name || !data || !size) {
        return EFI_INVALID_PARAMETER;
    }
    const auto package = FindPackage(*name);
    if (package == gOpenPackages.end()) {
        return EFI_NOT_STARTED;
    }
    const auto entry = std::ranges::find_if(package->Entries, [&](const PACKAGE_ENTRY& candidate) {
        return candidate.Id == id && candidate.SectionType == type && candidate.SectionIndex == index;
    });
    if (entry == package->Entries.end()) {
        return EFI_NOT_FOUND;
    }
    // Entries are not checked when the package opens, so a range outside the file is caught here.
    // The result points into the package's own buffer and is not a copy.
    const std::optional<ByteSpan> picture = Slice(package->File.span(), entry->Offset, entry->Size);
    if (!picture) {
        return EFI_VOLUME_CORRUPTED;
    }
    *data = picture->data();
    *size = picture->size();
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetImage(const EFI_GUID* name, UINT16 id, const void** data, UINTN* size) {
    return GetSection(name, id, kWholeImage, 0, data, size);
}

IMAGE_RESOURCES_PROTOCOL gImageResources{OpenPackage, ClosePackage, GetImage, GetSection};

}  // namespace

void InstallImageResources() {
    InstallProtocol(&gImageResources);
}
