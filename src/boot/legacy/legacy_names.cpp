#include "boot/legacy/legacy_names.h"

#include <algorithm>

#include "boot/disk/device_suffix.h"
#include "boot/legacy/legacy_group.h"
#include "engine/hii_strings.h"
#include "platform/print.h"
#include "string_ids.h"

namespace {

using OptionalText = std::optional<std::u16string>;

OptionalText GetTypeText(UINT16 device_type) {
    static constexpr std::pair<UINT16, EFI_STRING_ID> kTypeTexts[] = {
        {BBS_FLOPPY, kStrBbsFloppy}, {BBS_HARDDISK, kStrBbsHardDisk},     {BBS_CDROM, kStrBbsCdRom},
        {BBS_USB, kStrBbsUsb},       {BBS_EMBED_NETWORK, kStrBbsNetwork}, {BBS_BEV_DEVICE, kStrBbsBev},
    };
    const auto* row = std::ranges::find(kTypeTexts, device_type, [](const auto& text) { return text.first; });
    return row == std::end(kTypeTexts) ? OptionalText() : GetEngineString(row->second);
}

// BBS entry 0 is the floppy drive; the master and the slave of each IDE channel follow.
bool IsSataDrive(const BbsInfo& bbs, UINT16 bbs_index) {
    constexpr size_t kSataCapabilitiesWord = 76;
    constexpr UINT16 kNotReported = 0xFFFF;
    constexpr UINT16 kSataGenerations1And2 = 0x6;
    const size_t drive = size_t{bbs_index} - 1;
    if (bbs_index == 0 || drive / 2 >= bbs.Channels.size()) {
        return false;
    }
    const UINT16 capabilities = bbs.Channels[drive / 2].IdentifyDrive[drive % 2][kSataCapabilitiesWord];
    return capabilities != kNotReported && (capabilities & kSataGenerations1And2) != 0;
}

OptionalText DescribeAtaPort(const ATAPI_DEVICE_PATH& node, bool is_sata) {
    static constexpr EFI_STRING_ID kPortTexts[] = {kStrPrimaryMaster, kStrPrimarySlave, kStrSecondaryMaster,
                                                   kStrSecondarySlave};
    const size_t port = node.SlaveMaster + 2u * node.PrimarySecondary;
    if (is_sata) {
        return Format(GetEngineString(kStrLocationSata), port);
    }
    return port < std::size(kPortTexts) ? GetEngineString(kPortTexts[port]) : OptionalText();
}

std::u16string DescribeUsbClass(UINT8 device_class) {
    constexpr UINT8 kPhysicalClass = 5;
    constexpr UINT8 kMassStorageClass = 8;
    const EFI_STRING_ID format = device_class == kPhysicalClass      ? kStrLocationUsbPhysical
                                 : device_class == kMassStorageClass ? kStrLocationUsbMassStorage
                                                                     : kStrLocationUsbClass;
    return Format(GetEngineString(format), device_class);
}

std::u16string DescribeMacAddress(const MAC_ADDR_DEVICE_PATH& node) {
    constexpr size_t kEthernetAddressSize = 6;
    std::string digits;
    for (const UINT8 byte : BytesOf(node.MacAddress).first(kEthernetAddressSize)) {
        digits += Format("%02X", byte);
    }
    return Format(GetEngineString(kStrLocationMac), digits);
}

// The nodes whose text is a format and up to two numbers of the node.
struct NodeField {
    UINT8 Offset = 0;
    UINT8 Size = 0;
};

struct NumberedLocation {
    UINT8 SubType;
    EFI_STRING_ID Format;
    NodeField First = {};
    NodeField Second = {};
};

constexpr NumberedLocation kNumberedLocations[] = {
    {MSG_SCSI_DP, kStrLocationScsi, {4, 2}, {6, 2}},                   // Pun, Lun
    {MSG_FIBRECHANNEL_DP, kStrLocationFibreChannel, {8, 8}, {16, 8}},  // WWN, Lun
    {MSG_1394_DP, kStrLocation1394},
    {MSG_USB_DP, kStrLocationUsb, {4, 1}},                 // ParentPortNumber
    {MSG_I2O_DP, kStrLocationI2o, {4, 4}},                 // Tid
    {MSG_INFINIBAND_DP, kStrLocationInfiniBand, {40, 8}},  // DeviceId
    {MSG_VENDOR_DP, kStrLocationVendor},
    {MSG_IPv4_DP, kStrLocationIpv4, {12, 2}},                          // LocalPort
    {MSG_IPv6_DP, kStrLocationIpv6, {36, 2}},                          // LocalPort
    {MSG_UART_DP, kStrLocationUart, {8, 8}},                           // BaudRate
    {MSG_DEVICE_LOGICAL_UNIT_DP, kStrLocationUsbLogicalUnit, {4, 1}},  // Lun
    {MSG_SATA_DP, kStrLocationSataPort, {4, 2}},                       // HBAPortNumber
    {MSG_ISCSI_DP, kStrLocationIscsi, {8, 8}},                         // Lun
};

OptionalText DescribeNumberedLocation(const DevicePathNode& node) {
    const auto* row = std::ranges::find(kNumberedLocations, node.sub_type(), &NumberedLocation::SubType);
    if (node.type() != MESSAGING_DEVICE_PATH || row == std::end(kNumberedLocations)) {
        return std::nullopt;
    }
    const std::optional<ByteSpan> first = Slice(node.bytes(), row->First.Offset, row->First.Size);
    const std::optional<ByteSpan> second = Slice(node.bytes(), row->Second.Offset, row->Second.Size);
    if (!first || !second) {
        return std::nullopt;
    }
    return Format(GetEngineString(row->Format), LoadUnsigned(*first), LoadUnsigned(*second));
}

OptionalText DescribeLocation(const DevicePathNode& node, bool is_sata) {
    if (const auto ata = node.As<ATAPI_DEVICE_PATH>()) {
        return DescribeAtaPort(*ata, is_sata);
    }
    if (const auto usb = node.As<USB_CLASS_DEVICE_PATH>()) {
        return DescribeUsbClass(usb->DeviceClass);
    }
    if (const auto mac = node.As<MAC_ADDR_DEVICE_PATH>()) {
        return DescribeMacAddress(*mac);
    }
    return DescribeNumberedLocation(node);
}

// From the last node that has a text: the one nearest to the device.
OptionalText GetLegacyDeviceLocationText(const BbsInfo& bbs, UINT16 bbs_index) {
    const DevicePath path = GetBbsHandlePath(bbs.Entries[bbs_index]).value_or(DevicePath());
    OptionalText location;
    for (const DevicePathNode& node : path.Nodes()) {
        if (OptionalText text = DescribeLocation(node, IsSataDrive(bbs, bbs_index))) {
            location = std::move(text);
        }
    }
    return location;
}

// The slot takes the place of a port prefix such as "P0:".
void PrefixWithSlot(std::u16string& name, std::u16string_view slot) {
    if (name.size() > 2 && name[0] == u'P' && name[2] == u':') {
        name.replace(0, 2, slot);
    } else {
        name = Format(u"%s: %s", slot, name);
    }
}

}  // namespace

std::optional<std::u16string> GetLegacyGroupName(const BOOT_OPTION_RECORD& record) {
    const std::optional<LEGACY_DEVICE_ORDER> group = ReadCachedLegacyGroup(record);
    if (!group || group->Index.empty()) {
        return std::nullopt;
    }
    if (group->Index.front() == gBootDisabledNumber) {
        return GetEngineString(kStrDisabledInBbsOrder);
    }
    const auto device = std::ranges::find(record.LegacyDevices, group->Index.front(), &BBS_DEVICE_NAME::BbsIndex);
    return device == record.LegacyDevices.end() ? record.Name : device->Name;
}

std::u16string GetBbsDeviceName(const BbsInfo& bbs, UINT16 bbs_index) {
    const BBS_TABLE& entry = bbs.Entries[bbs_index];
    std::u16string name;
    if (HasBbsDescription(entry)) {
        name = ReadBbsDescription(entry, kMaxBbsNameLength);
    } else {
        const std::u16string unknown = GetEngineString(kStrBbsUnknown);
        name = Format(u"%s %s", GetLegacyDeviceLocationText(bbs, bbs_index).value_or(unknown),
                      GetTypeText(entry.DeviceType).value_or(unknown));
    }
    return name.substr(0, kMaxBbsNameLength);
}

std::u16string NameBbsDevice(const BbsInfo& bbs, UINT16 bbs_index) {
    std::u16string name = GetBbsDeviceName(bbs, bbs_index);
    const std::optional<DevicePath> path = FindBbsEntryPath(bbs.Entries[bbs_index]);
    if (!path) {
        return name;
    }
    const BootDeviceSuffix suffix = GetBootDeviceSuffix(*path);
    if (suffix.InM2Slot1) {
        PrefixWithSlot(name, u"M1");
    }
    if (suffix.InM2Slot2) {
        PrefixWithSlot(name, u"M2");
    }
    if (suffix.Text) {
        name = Format(u"%s %s ", WithoutTrailingBlanks(name), *suffix.Text);
    }
    return name.substr(0, kMaxBbsNameLength);
}
