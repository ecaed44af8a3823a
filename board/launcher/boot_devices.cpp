#include "board/launcher/boot_devices.h"

#include <algorithm>
#include <map>

#include "platform/device_path.h"
#include "platform/file.h"
#include "platform/load_option.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/text.h"
#include "platform/uefi/ata.h"
#include "platform/uefi/disk.h"
#include "platform/variables.h"

namespace {

// The optional data by which the options made here are known again.
constexpr EFI_GUID kAutomaticOptionMark = Guid("3C9E52A7-64D1-4B8F-A2E0-95F7B1D4086C");

bool IsStockMenu(const EFI_LOAD_OPTION& option) {
    return (option.Attributes & LOAD_OPTION_CATEGORY_APP) != 0 &&
           option.DevicePath.Contains(MEDIA_DEVICE_PATH, MEDIA_PIWG_FW_VOL_DP);
}

// The global variables named `prefix` and four hexadecimal digits, by number.
std::map<UINT16, VariableName> NumberedVariables(const std::vector<VariableName>& variables,
                                                 std::u16string_view prefix) {
    std::map<UINT16, VariableName> found;
    for (const VariableName& variable : variables) {
        const std::u16string_view name = variable.Name;
        if (variable.Guid == kGlobalVariableGuid && name.starts_with(prefix) && name.size() == prefix.size() + 4) {
            if (const std::optional<UINT64> number = ParseUnsigned(name.substr(prefix.size()), 16)) {
                found.emplace(*number, variable);
            }
        }
    }
    return found;
}

void DeleteHotKeysOf(const std::map<UINT16, VariableName>& hot_keys, UINT16 option) {
    for (const auto& [number, variable] : hot_keys) {
        const auto key = Load<EFI_KEY_OPTION>(ReadVariable(variable).value_or(Bytes()));
        if (key && key->BootOption == option) {
            DeleteVariable(variable);
        }
    }
}

std::vector<DevicePath> FindBootableVolumes() {
    std::vector<DevicePath> volumes;
    for (EFI_HANDLE handle : LocateHandles(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid)) {
        File root;
        File loader;
        const std::optional<DevicePath> path = DevicePath::OfHandle(handle);
        if (path && !EFI_ERROR(File::OpenRoot(handle, root)) &&
            !EFI_ERROR(root.Open(u"\\EFI\\BOOT\\BOOTX64.EFI", EFI_FILE_MODE_READ, loader))) {
            volumes.push_back(*path);
        }
    }
    return volumes;
}

std::string ReadDriveModel(EFI_DISK_INFO_PROTOCOL& disk) {
    constexpr size_t kInquiryVendorOffset = 8, kInquiryVendorSize = 8, kInquiryProductSize = 16;
    constexpr UINT32 kInquiryRoom = 512;  // More than any device's answer.

    ATA_IDENTIFY_DATA identity{};
    UINT32 size = sizeof(identity);
    if (disk.Interface == kDiskInfoAhciInterface && !EFI_ERROR(disk.Identify(&disk, &identity, &size))) {
        std::string model;
        for (size_t i = 0; i < sizeof(identity.Model); ++i) {
            model += identity.Model[i ^ 1];  // ATA strings are big-endian words.
        }
        return model;
    }
    Bytes inquiry(kInquiryRoom);
    size = kInquiryRoom;
    if (!EFI_ERROR(disk.Inquiry(&disk, inquiry.data(), &size))) {
        ByteReader reader(Tail(inquiry, kInquiryVendorOffset));
        const std::string vendor = LoadString8(reader.Take(kInquiryVendorSize));
        return Format("%a %a", Trim(vendor), LoadString8(reader.Take(kInquiryProductSize)));
    }
    return disk.Interface == kDiskInfoNvmeInterface ? "NVMe drive" : "Drive";
}

std::u16string DescribeVolume(const DevicePath& path) {
    auto* disk = HandleProtocol<EFI_DISK_INFO_PROTOCOL>(path.Locate(EFI_DISK_INFO_PROTOCOL::kGuid));
    std::u16string name = Format(u"UEFI: %a", Trim(disk ? ReadDriveModel(*disk) : "Drive"));
    if (const auto partition = path.Find<HARDDRIVE_DEVICE_PATH>()) {
        name += Format(u", Partition %d", partition->PartitionNumber);
    }
    return name;
}

std::optional<UINT16> AddOption(const DevicePath& path) {
    return StoreNewBootOption(
        {.Name = DescribeVolume(path), .DevicePath = path, .LoadOptions = ToBytes(BytesOf(kAutomaticOptionMark))});
}

}  // namespace

void RefreshBootOptions() {
    UINT32 attributes = 0;
    const std::optional<Bytes> stored = ReadVariable(kBootOrderVariable, &attributes);
    std::vector<UINT16> order = LoadArray<UINT16>(stored.value_or(Bytes{}));
    std::vector<DevicePath> unlisted = FindBootableVolumes();
    // Listing the variables asks the variable services once for each, and the stock firmware adds its menu again at
    // every start, whose hot keys are looked for too: so they are listed once.
    const std::vector<VariableName> variables = ListVariables();
    const std::map<UINT16, VariableName> hot_keys = NumberedVariables(variables, u"Key");
    for (const auto& [number, variable] : NumberedVariables(variables, u"Boot")) {
        const std::optional<EFI_LOAD_OPTION> option = EFI_LOAD_OPTION::Read(variable);
        if (!option) {
            continue;
        }
        const bool present = std::erase(unlisted, option->DevicePath) != 0;
        const bool automatic = Equal(option->LoadOptions, BytesOf(kAutomaticOptionMark));
        if (IsStockMenu(*option) || (automatic && !present)) {
            DeleteVariable(variable);
            DeleteHotKeysOf(hot_keys, number);
            std::erase(order, number);
        }
    }
    for (const DevicePath& path : unlisted) {
        if (const std::optional<UINT16> number = AddOption(path)) {
            order.push_back(*number);
        }
    }
    // Most boots find the devices as they were, and a write costs milliseconds of the emulated flash.
    const Bytes refreshed = ToBytes(ContentBytes(order));
    if (stored != refreshed || attributes != kPersistentRuntime) {
        WriteVariable(kBootOrderVariable, kPersistentRuntime, refreshed);
    }
}
