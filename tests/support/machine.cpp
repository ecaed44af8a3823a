#include "tests/support/machine.h"

#include <sanitizer/common_interface_defs.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/state_reset.h"
#include "tests/support/uefi/binding.h"

Machine* gMachine;

namespace {

constexpr UINT32 kUefiRevision = 2 << 16 | 70;
constexpr UINT64 kTicksPerMicrosecond = 3000;
constexpr VirtualTime kPauseTime{250};
constexpr size_t kHobAlignment = 8;

constexpr PCI_DEVICE_PATH kDisplayController{.Device = 0x01};
constexpr PCI_DEVICE_PATH kUsbController{.Device = 0x10};
constexpr PCI_DEVICE_PATH kSataController{.Device = 0x11};

DevicePath PathOf(const PCI_DEVICE_PATH& controller) {
    return DevicePath().AppendRecord(ACPI_HID_DEVICE_PATH{.HID = kPciRootBridgeHid}).AppendRecord(controller);
}

}  // namespace

void Violation(const char* what) {
    std::fprintf(stderr, "In-memory UEFI: %s\n", what);
    __sanitizer_print_stack_trace();
    std::abort();
}

const Bytes& GeneratedFile(const std::string& name) {
    static std::map<std::string, Bytes> files;
    if (!files.contains(name)) {
        const std::filesystem::path path = std::filesystem::path(GENERATED_DIR) / name;
        Bytes& content = files[name] = Bytes(std::filesystem::file_size(path));
        std::ifstream(path, std::ios::binary)
            .read(reinterpret_cast<char*>(content.data()), static_cast<std::streamsize>(content.size()));
    }
    return files.at(name);
}

EFI_GUID SetupFileGuid() {
    return Guid(SETUP_FILE_GUID);
}

const HARDWARE_ACCESS_PROTOCOL& NativeHardware() {
    return gMachine->hardware.access();
}

UINT64 ReadTimeStampCounter() {
    return gMachine->events.now().count() * kTicksPerMicrosecond;
}

void CpuPause() {
    gMachine->events.Advance(kPauseTime);
}

void Halt() {
    gMachine->processor.Halt();
}

MachineTables::MachineTables() {
    system_table.Hdr = {Signature("IBI SYST"), kUefiRevision, sizeof(system_table)};
    system_table.FirmwareVendor = u"In-memory UEFI";
    system_table.BootServices = &boot_services;
    system_table.RuntimeServices = &runtime_services;
    InitializeServices(nullptr, &system_table);
}

Machine::Machine() {
    gMachine = this;
    handles.Install(EFI_STATUS_CODE_PROTOCOL::kGuid, static_cast<EFI_STATUS_CODE_PROTOCOL*>(&status_codes));
    InstallConsoles();
    InstallHii();
    LoadDriverImage();
    AddHob(EFI_HOB_TYPE_HANDOFF, Bytes(sizeof(EFI_HOB_HANDOFF_INFO_TABLE) - sizeof(EFI_HOB_GENERIC_HEADER)));
    UpdateSystemTableCrc();
    handles.installed.clear();
}

Machine::~Machine() {
    ReleaseFirmwareState();
    gMachine = nullptr;
}

void Machine::ReleaseFirmwareState() {
    events.AbandonNotifications();
    memory.refuse = nullptr;
    StateReset::RunAll();
}

FakeFileSystem& Machine::AddFileSystem(const DevicePath& path) {
    FakeFileSystem& file_system = file_systems_.emplace_back();
    file_system.handle = handles.AddDevice(path);
    handles.Install(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid, static_cast<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL*>(&file_system),
                    file_system.handle);
    return file_system;
}

FakeFileSystem& Machine::AddUsbDrive() {
    const auto port = static_cast<UINT8>(file_systems_.size());
    return AddFileSystem(PathOf(kUsbController).AppendRecord(USB_DEVICE_PATH{.ParentPortNumber = port}));
}

FakeFileSystem& Machine::AddSataDrive() {
    const auto port = static_cast<UINT16>(file_systems_.size());
    return AddFileSystem(PathOf(kSataController).AppendRecord(SATA_DEVICE_PATH{.HBAPortNumber = port}));
}

void Machine::SetBootMode(UINT32 mode) {
    Store(hobs_, offsetof(EFI_HOB_HANDOFF_INFO_TABLE, BootMode), mode);
}

void Machine::AddHob(UINT16 type, ByteSpan data) {
    constexpr size_t kHeaderSize = sizeof(EFI_HOB_GENERIC_HEADER);
    const size_t size = AlignUp(data.size(), kHobAlignment);
    ByteWriter list;
    list.Append(ByteSpan(hobs_).first(hobs_.empty() ? 0 : hobs_.size() - kHeaderSize));
    list.Write(EFI_HOB_GENERIC_HEADER{type, static_cast<UINT16>(kHeaderSize + size)})
        .Append(data)
        .Fill(size - data.size());
    hobs_ = list.Write(EFI_HOB_GENERIC_HEADER{EFI_HOB_TYPE_END_OF_HOB_LIST, kHeaderSize}).Take();
    gBS->InstallConfigurationTable(&kHobListGuid, hobs_.data());
}

void Machine::InstallConsoles() {
    system_table.ConIn = &keyboard;
    system_table.ConsoleInHandle = handles.Install(EFI_SIMPLE_TEXT_INPUT_PROTOCOL::kGuid, system_table.ConIn);
    handles.Install(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL::kGuid,
                    static_cast<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL*>(&keyboard), system_table.ConsoleInHandle);

    system_table.ConOut = system_table.StdErr = &console;
    system_table.ConsoleOutHandle = system_table.StandardErrorHandle = handles.AddDevice(PathOf(kDisplayController));
    handles.Install(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL::kGuid, system_table.ConOut, system_table.ConsoleOutHandle);
    handles.Install(EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid, static_cast<EFI_GRAPHICS_OUTPUT_PROTOCOL*>(&display),
                    system_table.ConsoleOutHandle);
}

void Machine::InstallHii() {
    handles.Install(EFI_UNICODE_COLLATION_PROTOCOL::kGuid, static_cast<EFI_UNICODE_COLLATION_PROTOCOL*>(&collation));
    handles.Install(EFI_HII_DATABASE_PROTOCOL::kGuid, static_cast<EFI_HII_DATABASE_PROTOCOL*>(&hii));
    handles.Install(EFI_HII_STRING_PROTOCOL::kGuid, static_cast<EFI_HII_STRING_PROTOCOL*>(&hii));
    handles.Install(EFI_HII_FONT_PROTOCOL::kGuid, static_cast<EFI_HII_FONT_PROTOCOL*>(&font));
    handles.Install(EFI_HII_CONFIG_ROUTING_PROTOCOL::kGuid,
                    static_cast<EFI_HII_CONFIG_ROUTING_PROTOCOL*>(&config_routing));
}

void Machine::LoadDriverImage() {
    static const FakeFirmwareVolume::Files kResources = FakeFirmwareVolume::Parse(GeneratedFile("resources.fv"));
    volume.files = kResources;
    loaded_image_.DeviceHandle =
        handles.AddDevice(DevicePath().AppendNode(MEDIA_DEVICE_PATH, MEDIA_PIWG_FW_VOL_DP, BytesOf(kZeroGuid)));
    handles.Install(EFI_FIRMWARE_VOLUME2_PROTOCOL::kGuid, static_cast<EFI_FIRMWARE_VOLUME2_PROTOCOL*>(&volume),
                    loaded_image_.DeviceHandle);

    image_file_.AppendRecord(MEDIA_FW_VOL_FILEPATH_DEVICE_PATH{.FvFileName = SetupFileGuid()});
    loaded_image_.SystemTable = &system_table;
    loaded_image_.FilePath = const_cast<EFI_DEVICE_PATH_PROTOCOL*>(image_file_.get());
    gImageHandle = handles.Install(EFI_LOADED_IMAGE_PROTOCOL::kGuid, &loaded_image_);
    handles.Install(EFI_HII_PACKAGE_LIST_HEADER::kGuid, GeneratedFile("driver_strings.hii").data(), gImageHandle);
}
