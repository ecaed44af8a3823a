#include "boot/legacy/legacy_group.h"

#include <algorithm>

#include "engine/variable_cache.h"

Bytes LEGACY_DEVICE_ORDER::Encode() const {
    const auto length = static_cast<UINT16>(Size() - sizeof(BbsType));
    return ByteWriter().U32(BbsType).U16(length).Append(ContentBytes(Index)).Take();
}

bool LEGACY_DEVICE_ORDER::FitsTable(size_t entry_count) const {
    return std::ranges::all_of(Index, [entry_count](UINT16 slot) { return BbsIndexOf(slot) < entry_count; });
}

std::optional<LEGACY_DEVICE_ORDER> ReadLegacyGroup(ByteSpan image, size_t offset) {
    ByteReader reader(Tail(image, offset));
    const UINT32 type = reader.U32();
    const UINT16 length = reader.U16();
    if (length < sizeof(length) || length % sizeof(UINT16) != 0) {
        return std::nullopt;
    }
    const ByteSpan slots = reader.Take(length - sizeof(length));
    if (!reader.ok()) {
        return std::nullopt;
    }
    return LEGACY_DEVICE_ORDER{type, LoadArray<UINT16>(slots)};
}

std::optional<LEGACY_DEVICE_ORDER> ReadCachedLegacyGroup(const BOOT_OPTION_RECORD& record) {
    return ReadLegacyGroup(GetVariableData(VARIABLE_INDEX_LEGACY_DEV_ORDER).span(), record.LegacyDevOrderOffset);
}

LegacyGroupList ReadLegacyGroups(ByteSpan image, size_t bbs_entry_count) {
    LegacyGroupList list;
    for (size_t offset = 0; offset < image.size(); offset += list.Groups.back().Size()) {
        std::optional<LEGACY_DEVICE_ORDER> group = ReadLegacyGroup(image, offset);
        if (!group || !group->FitsTable(bbs_entry_count)) {
            list.Damaged = true;
            break;
        }
        list.Groups.push_back(std::move(*group));
    }
    return list;
}

size_t AppendLegacyGroup(Bytes& image, const LEGACY_DEVICE_ORDER& group) {
    const size_t offset = image.size();
    const Bytes encoded = group.Encode();
    image.insert(image.end(), encoded.begin(), encoded.end());
    return offset;
}
