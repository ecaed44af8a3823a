#include "engine/device_path_text.h"

#include "platform/print.h"

namespace {

constexpr size_t kMaxTextLength = 511;
constexpr UINT8 kInstanceSeparatorType = 0xFF;

std::u16string PartitionToText(const HARDDRIVE_DEVICE_PATH& node) {
    constexpr UINT8 kMbrSignature = 1;
    constexpr UINT8 kGuidSignature = 2;
    const UINT32 number = node.PartitionNumber;
    switch (node.SignatureType) {
    case kMbrSignature:
        return Format(u"HD(Part%d,Sig%08X)", number, *Load<UINT32>(node.Signature));
    case kGuidSignature:
        return Format(u"HD(Part%d,Sig%g)", number, *Load<EFI_GUID>(node.Signature));
    default:
        return Format(u"HD(Part%d,MBRType=%02x,SigType=%02x)", number, node.MBRType, node.SignatureType);
    }
}

// The text of a node whose data starts with the given fields; nothing when it is too short for them.
template <typename First, typename... Second>
std::optional<std::u16string> PrintFields(const DevicePathNode& node, std::u16string_view format) {
    static_assert(sizeof...(Second) <= 1);
    ByteReader data(node.payload());
    const auto first = data.Read<First>();
    const std::u16string text = Format(format, first, data.Read<Second>()...);
    return data.ok() ? std::optional(text) : std::nullopt;
}

constexpr UINT16 Kind(UINT8 type, UINT8 sub_type) {
    return static_cast<UINT16>(type << 8 | sub_type);
}

std::optional<std::u16string> KnownNodeToText(const DevicePathNode& node) {
    if (const auto pci = node.As<PCI_DEVICE_PATH>()) {
        return Format(u"PCI(%X|%X)\\", pci->Device, pci->Function);
    }
    if (const auto ata = node.As<ATAPI_DEVICE_PATH>()) {
        return Format(u"ATA(%s,%s)\\", ata->PrimarySecondary ? u"Sec" : u"Pri", ata->SlaveMaster ? u"Sl" : u"Ma");
    }
    if (const auto partition = node.As<HARDDRIVE_DEVICE_PATH>()) {
        return PartitionToText(*partition);
    }
    switch (Kind(node.type(), node.sub_type())) {
    case Kind(HARDWARE_DEVICE_PATH, HW_PCCARD_DP):
        return PrintFields<UINT8>(node, u"Pccard(Socket %x)\\");
    case Kind(HARDWARE_DEVICE_PATH, HW_VENDOR_DP):
        return PrintFields<EFI_GUID>(node, u"VenHw(%g)\\");
    case Kind(MESSAGING_DEVICE_PATH, MSG_SCSI_DP):
        return PrintFields<UINT16, UINT16>(node, u"SCSI(%x,%x)\\");
    case Kind(MESSAGING_DEVICE_PATH, MSG_USB_DP):
        return PrintFields<UINT8, UINT8>(node, u"USB(%x,%x)\\");
    case Kind(MESSAGING_DEVICE_PATH, MSG_VENDOR_DP):
        return PrintFields<EFI_GUID>(node, u"VenMsg(%g)\\");
    case Kind(MEDIA_DEVICE_PATH, MEDIA_CDROM_DP):
        return PrintFields<UINT32>(node, u"CDROM(Entry%x)\\");
    case Kind(MEDIA_DEVICE_PATH, MEDIA_VENDOR_DP):
        return PrintFields<EFI_GUID>(node, u"VenMedia(%g)\\");
    case Kind(MEDIA_DEVICE_PATH, MEDIA_FILEPATH_DP):
        return LoadString16(node.payload());
    default:
        return std::nullopt;
    }
}

std::u16string NodeToText(const DevicePathNode& node) {
    if (node.type() == ACPI_DEVICE_PATH || node.type() == END_DEVICE_PATH_TYPE) {
        return {};
    }
    if (node.type() == kInstanceSeparatorType) {
        return u"|";
    }
    return KnownNodeToText(node).value_or(Format(u"DevicePath(Type %x, SubType %x)", node.type(), node.sub_type()));
}

}  // namespace

std::u16string DevicePathToText(const DevicePath& path) {
    std::u16string text;
    for (const DevicePathNode& node : path.Nodes()) {
        const std::u16string piece = NodeToText(node);
        if (text.size() + piece.size() > kMaxTextLength) {
            break;
        }
        text += piece;
    }
    return text;
}
