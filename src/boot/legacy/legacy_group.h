#pragma once

// The format of "LegacyDevOrder": for each legacy boot option a group of {UINT32 BbsType; UINT16 Length; UINT16
// Index[]}, where Length counts itself and the indices.

#include <optional>
#include <vector>

#include "boot/options/boot_options.h"
#include "platform/variables.h"

inline constexpr EFI_GUID kLegacyDevOrderGuid = Guid("A56074DB-65FE-45F7-BD21-2D2BDD8E9652");
inline constexpr VariableId kLegacyDevOrderVariable{u"LegacyDevOrder", kLegacyDevOrderGuid};

inline constexpr size_t kLegacyGroupHeaderSize = 6;

// A slot holds an index into the BBS table in its low byte; the high byte disables the device.
inline constexpr UINT16 kLegacySlotDisabled = 0xFF00;

constexpr bool IsSlotDisabled(UINT16 slot) {
    return (slot & kLegacySlotDisabled) != 0;
}

constexpr UINT16 BbsIndexOf(UINT16 slot) {
    return static_cast<UINT8>(slot);
}

struct LEGACY_DEVICE_ORDER {
    UINT32 BbsType = 0;
    std::vector<UINT16> Index;  // The slots, in priority order.

    size_t Size() const { return kLegacyGroupHeaderSize + Index.size() * sizeof(UINT16); }
    Bytes Encode() const;
    // For a stored group: whether a BBS table of that size has all its devices.
    bool FitsTable(size_t entry_count) const;
};

// Nothing when the group's length is impossible or runs past the image.
std::optional<LEGACY_DEVICE_ORDER> ReadLegacyGroup(ByteSpan image, size_t offset);

// A legacy option's group in the cached order.
std::optional<LEGACY_DEVICE_ORDER> ReadCachedLegacyGroup(const BOOT_OPTION_RECORD& record);

// The groups of a stored image, up to the first that is damaged or names a device beyond the BBS table.
struct LegacyGroupList {
    std::vector<LEGACY_DEVICE_ORDER> Groups;
    bool Damaged = false;
};
LegacyGroupList ReadLegacyGroups(ByteSpan image, size_t bbs_entry_count);

// Returns the group's offset in the image.
size_t AppendLegacyGroup(Bytes& image, const LEGACY_DEVICE_ORDER& group);
