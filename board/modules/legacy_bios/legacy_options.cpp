#include "board/modules/legacy_bios/legacy_options.h"

#include <algorithm>

#include "boot/legacy/legacy_group.h"
#include "engine/defaults.h"
#include "platform/load_option.h"

namespace {

// The optional data by which the options made here are known again.
constexpr EFI_GUID kLegacyOptionMark = Guid("7A41D6C3-52E8-4B07-9D1F-C83B60E5A294");

struct DeviceKind {
    UINT16 Type;
    const CHAR16* Name;
};

constexpr DeviceKind kDeviceKinds[] = {{BBS_HARDDISK, u"Hard Drive"}, {BBS_CDROM, u"CD/DVD Drive"}, {BBS_USB, u"USB"}};

LEGACY_DEVICE_ORDER GroupOf(UINT16 type, std::span<const BBS_TABLE> table) {
    LEGACY_DEVICE_ORDER group{type, {}};
    for (size_t index = 0; index < table.size(); ++index) {
        if (table[index].DeviceType == type) {
            group.Index.push_back(static_cast<UINT16>(index));
        }
    }
    return group;
}

bool HaveSameDevices(const LEGACY_DEVICE_ORDER& a, const LEGACY_DEVICE_ORDER& b) {
    return a.BbsType == b.BbsType && std::ranges::is_permutation(a.Index, b.Index, {}, BbsIndexOf, BbsIndexOf);
}

EFI_LOAD_OPTION MakeOption(const DeviceKind& kind) {
    constexpr UINT16 kStatusFlag = 0;
    ByteWriter node;
    node.U16(kind.Type).U16(kStatusFlag).String8("");
    return {.Name = kind.Name,
            .DevicePath = DevicePath().AppendNode(BBS_DEVICE_PATH, BBS_BBS_DP, node.bytes()),
            .LoadOptions = ToBytes(BytesOf(kLegacyOptionMark))};
}

// A boot option that this module made, by its number and the kind of device it starts.
struct OwnOption {
    UINT16 Number;
    UINT16 Type;
};

// Every boot asks about each kind of device; reading each stored option once serves all of them, where the variable
// services cost a fraction of a millisecond a call.
std::vector<OwnOption> ReadOwnOptions(std::span<const UINT16> order) {
    std::vector<OwnOption> own;
    for (const UINT16 number : order) {
        const std::optional<EFI_LOAD_OPTION> option = EFI_LOAD_OPTION::Read(BootOptionVariable(number));
        if (option && Equal(option->LoadOptions, BytesOf(kLegacyOptionMark))) {
            own.push_back({number, option->LegacyDeviceType()});
        }
    }
    return own;
}

void KeepOption(const DeviceKind& kind, bool wanted, std::vector<UINT16>& order, std::vector<OwnOption>& own) {
    const auto present = std::ranges::find(own, kind.Type, &OwnOption::Type);
    if (wanted == (present != own.end())) {
        return;
    }
    if (!wanted) {
        DeleteVariable(BootOptionVariable(present->Number));
        order.erase(std::ranges::find(order, present->Number));
        own.erase(present);
    } else if (const std::optional<UINT16> number = StoreNewBootOption(MakeOption(kind))) {
        order.push_back(*number);
        own.push_back({*number, kind.Type});
    }
    WriteVariable(kBootOrderVariable, kPersistentRuntime, ContentBytes(order));
}

}  // namespace

void RefreshLegacyOptions(std::span<const BBS_TABLE> table) {
    const Bytes stored = ReadVariable(kLegacyDevOrderVariable).value_or(Bytes{});
    const std::vector<LEGACY_DEVICE_ORDER> known = ReadLegacyGroups(stored, table.size()).Groups;
    Bytes order;
    Bytes default_order;
    std::vector<UINT16> boot_order = ReadStoredBootOrder();
    std::vector<OwnOption> own = ReadOwnOptions(boot_order);
    for (const DeviceKind& kind : kDeviceKinds) {
        const LEGACY_DEVICE_ORDER found = GroupOf(kind.Type, table);
        KeepOption(kind, !found.Index.empty(), boot_order, own);
        if (!found.Index.empty()) {
            const auto kept = std::ranges::find_if(known, [&](const auto& old) { return HaveSameDevices(old, found); });
            AppendLegacyGroup(order, kept == known.end() ? found : *kept);
            AppendLegacyGroup(default_order, found);
        }
    }
    if (order != stored) {
        WriteVariable(kLegacyDevOrderVariable, kPersistentRuntime, order);
    }
    if (!default_order.empty()) {
        WriteVariable(kDefaultLegacyDevOrderVariable, kVolatileBootOnly, default_order);
    }
}
