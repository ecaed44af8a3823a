#include "boot/launch/boot_paths.h"

#include <utility>
#include "boot/launch/launch.h"
#include "platform/open_protocols.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/uefi/disk.h"
#include "platform/uefi/file_system.h"
#include "platform/uefi/usb_io.h"

namespace {

std::optional<HARDDRIVE_DEVICE_PATH> GetLeadingPartition(const DevicePath& path) {
    return path.empty() ? std::nullopt : path.Nodes().front().As<HARDDRIVE_DEVICE_PATH>();
}

bool EndsWithPartition(const DevicePath& path, const HARDDRIVE_DEVICE_PATH& wanted) {
    const auto last = path.empty() ? std::nullopt : path.Nodes().back().As<HARDDRIVE_DEVICE_PATH>();
    return last && last->PartitionNumber == wanted.PartitionNumber && last->SignatureType == wanted.SignatureType &&
           Equal(last->Signature, wanted.Signature);
}

// A field with all its bits set matches any device.
template <typename Field>
bool FieldMatches(Field wanted, Field actual) {
    return wanted == actual || wanted == static_cast<Field>(~0u);
}

bool MatchesClass(const USB_CLASS_DEVICE_PATH& node, const EFI_USB_DEVICE_DESCRIPTOR& device) {
    return FieldMatches(node.VendorId, device.IdVendor) && FieldMatches(node.ProductId, device.IdProduct) &&
           FieldMatches(node.DeviceClass, device.DeviceClass) &&
           FieldMatches(node.DeviceSubClass, device.DeviceSubClass) &&
           FieldMatches(node.DeviceProtocol, device.DeviceProtocol);
}

// String index 0 means that the device has no serial number, whatever the stack answers for it.
std::u16string ReadSerialNumber(EFI_USB_IO_PROTOCOL& usb, UINT8 string_index) {
    UINT16* languages = nullptr;
    UINT16 table_size = 0;
    CHAR16* serial = nullptr;
    if (string_index == 0 || EFI_ERROR(usb.UsbGetSupportedLanguages(&usb, &languages, &table_size)) ||
        table_size < sizeof(*languages) ||
        EFI_ERROR(usb.UsbGetStringDescriptor(&usb, languages[0], string_index, &serial))) {
        return {};
    }
    const PoolPtr<CHAR16> owner(serial);
    return serial;
}

bool MatchesUsbNode(EFI_HANDLE handle, const DevicePathNode& node) {
    auto* usb = HandleProtocol<EFI_USB_IO_PROTOCOL>(handle);
    EFI_USB_DEVICE_DESCRIPTOR device{};
    if (!usb || EFI_ERROR(usb->UsbGetDeviceDescriptor(usb, &device))) {
        return false;
    }
    if (const auto by_class = node.As<USB_CLASS_DEVICE_PATH>()) {
        return MatchesClass(*by_class, device);
    }
    const auto by_id = node.As<USB_WWID_DEVICE_PATH>();
    return by_id && by_id->VendorId == device.IdVendor && by_id->ProductId == device.IdProduct &&
           LoadString16(Tail(node.bytes(), sizeof(*by_id))) == ReadSerialNumber(*usb, device.StrSerialNumber);
}

bool HasLoadableRemovableMediaFile(EFI_HANDLE volume) {
    if (!HasProtocol(volume, EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid)) {
        return false;
    }
    const std::optional<DevicePath> file = GetRemovableMediaFilePath(volume);
    EFI_HANDLE trial = nullptr;
    if (!file || EFI_ERROR(LoadBootImage(*file, trial))) {
        return false;
    }
    gBS->UnloadImage(trial);
    return true;
}

}  // namespace

bool IsShortHdDevicePath(const DevicePath& path) {
    return GetLeadingPartition(path).has_value();
}

std::optional<DevicePath> ExpandShortHdDevicePath(const DevicePath& path) {
    const std::optional<HARDDRIVE_DEVICE_PATH> wanted = GetLeadingPartition(path);
    if (!wanted) {
        return std::nullopt;
    }
    for (const EFI_HANDLE handle : LocateHandles(EFI_BLOCK_IO_PROTOCOL::kGuid)) {
        const auto* block_io = HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(handle);
        std::optional<DevicePath> partition = DevicePath::OfHandle(handle);
        if (block_io && block_io->Media->LogicalPartition && partition && EndsWithPartition(*partition, *wanted)) {
            return partition->Append(path.After(1));
        }
    }
    return std::nullopt;
}

EFI_HANDLE FindUsbBootFileSystem(const DevicePath& path) {
    if (path.empty()) {
        return nullptr;
    }
    const DevicePathNode node = path.Nodes().front();
    if (!node.Is(MESSAGING_DEVICE_PATH, MSG_USB_CLASS_DP) && !node.Is(MESSAGING_DEVICE_PATH, MSG_USB_WWID_DP)) {
        return nullptr;
    }
    for (const EFI_HANDLE device : LocateHandles(EFI_USB_IO_PROTOCOL::kGuid)) {
        if (!MatchesUsbNode(device, node)) {
            continue;
        }
        // Partitions and file systems are the users of the device's Disk I/O.
        for (const auto& opener : ListProtocolOpeners(device, EFI_DISK_IO_PROTOCOL::kGuid)) {
            if (opener.ControllerHandle && HasLoadableRemovableMediaFile(opener.ControllerHandle)) {
                return opener.ControllerHandle;
            }
        }
    }
    return nullptr;
}

std::optional<DevicePath> GetRemovableMediaFilePath(EFI_HANDLE volume) {
    std::optional<DevicePath> path = DevicePath::OfHandle(volume);
    if (path) {
        path->AppendFile(kRemovableMediaFile);
    }
    return path;
}

EFI_STATUS LoadBootImage(const DevicePath& path, EFI_HANDLE& image) {
    image = nullptr;
    const EFI_STATUS status = gBS->LoadImage(true, gImageHandle, path.get(), nullptr, 0, &image);
    // An image that fails verification is loaded all the same, and only refuses to start.
    if (status == EFI_SECURITY_VIOLATION && image) {
        gBS->UnloadImage(std::exchange(image, nullptr));
    }
    return status;
}
