#include "update/net/usb_copy.h"

#include "platform/device_path.h"
#include "tools/storage/file_system_list.h"
#include "update/net/network_child.h"

namespace {

bool IsOnBoardUsb(EFI_HANDLE volume) {
    const DevicePath path = DevicePath::OfHandle(volume).value_or(DevicePath());
    const std::vector<DevicePathNode> nodes = path.Nodes();
    if (!nodes.empty()) {
        Trace("PartitionDevicePath->Type = %x\n", nodes[0].type());
    }
    return nodes.size() >= 3 && nodes[0].Is(ACPI_DEVICE_PATH, ACPI_DP) &&
           nodes[1].Is(HARDWARE_DEVICE_PATH, HW_PCI_DP) && nodes[2].Is(MESSAGING_DEVICE_PATH, MSG_USB_DP);
}

EFI_STATUS ReplaceFile(EFI_HANDLE volume, const std::u16string& name, ByteSpan data) {
    File root;
    File file;
    EFI_STATUS status = File::OpenRoot(volume, root);
    if (!EFI_ERROR(status)) {
        status = root.Open(name, kOpenForWriting, file);
    }
    if (!EFI_ERROR(status)) {
        // A folder of that name must not be taken for a half-written file and deleted.
        status = file.Info().value_or(FileInfo{}).IsDirectory() ? EFI_ACCESS_DENIED : file.Resize(0);
    }
    return EFI_ERROR(status) ? status : WriteWholeFile(file, data);
}

}  // namespace

// An existing file is emptied first: written over from its start only, a longer one would keep its old tail.
void CopyFileToUSB(const std::u16string& name, ByteSpan data) {
    Trace("CopyFileToUSB\n");
    Trace("%s\n", name);
    for (EFI_HANDLE volume : LocateHandles(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid)) {
        if (IsOnBoardUsb(volume)) {
            ReplaceFile(volume, name, data);
        }
    }
}
