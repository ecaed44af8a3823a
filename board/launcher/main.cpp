// The virtual board's boot manager. The emulator's stock firmware starts it in place of an operating system.

#include <algorithm>

#include "board/launcher/board_variables.h"
#include "board/launcher/boot_devices.h"
#include "board/launcher/serial_log.h"
#include "board/modules/flash_chip.h"
#include "board/modules/packed_volume.h"
#include "platform/build_settings.h"
#include "platform/hardware.h"
#include "platform/image_main.h"
#include "platform/load_option.h"
#include "platform/modules/post_manager.h"
#include "platform/open_protocols.h"
#include "platform/services.h"
#include "platform/status_code.h"
#include "platform/uefi/acpi_sdt.h"
#include "platform/uefi/acpi_table.h"
#include "platform/uefi/console.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/dxe_services.h"
#include "platform/uefi/file_system.h"

extern "C" const UINT8 kPackedVolume[], kPackedVolumeEnd[];

namespace {

// A device that a driver has opened is connected already: offering it to the drivers again starts nothing new.
bool IsManagedByDriver(EFI_HANDLE handle) {
    for (const EFI_GUID& protocol : ListProtocols(handle)) {
        for (const EFI_OPEN_PROTOCOL_INFORMATION_ENTRY& opener : ListProtocolOpeners(handle, protocol)) {
            if ((opener.Attributes & EFI_OPEN_PROTOCOL_BY_DRIVER) != 0) {
                return true;
            }
        }
    }
    return false;
}

// The stock firmware has connected most devices before it starts this image (here all but the disks behind the SATA
// controller), and asking every driver about every handle again, as a recursive connection of all handles does, cost a
// quarter of a second without KVM; each handle that is asked about costs about a millisecond. So each device that no
// driver has opened is offered the drivers once more, and then each handle that connecting made, until none appears.
// The serial ports are this image's alone: their terminal could only fail.
void ConnectAllControllers() {
    std::vector<EFI_HANDLE> known = LocateAllHandles();
    std::vector<EFI_HANDLE> next;
    for (EFI_HANDLE handle : LocateHandles(EFI_DEVICE_PATH_PROTOCOL::kGuid)) {
        if (!IsClaimedSerialPort(handle) && !IsManagedByDriver(handle)) {
            next.push_back(handle);
        }
    }
    while (!next.empty()) {
        for (EFI_HANDLE handle : next) {
            gBS->ConnectController(handle, nullptr, nullptr, false);
        }
        next.clear();
        for (EFI_HANDLE handle : LocateAllHandles()) {
            if (std::ranges::find(known, handle) == known.end()) {
                known.push_back(handle);
                next.push_back(handle);
            }
        }
    }
}

// The stock firmware has published its own logo, and an operating system would take that table for ours.
void WithdrawStockBgrt() {
    auto* list = LocateProtocol<EFI_ACPI_SDT_PROTOCOL>();
    auto* tables = LocateProtocol<EFI_ACPI_TABLE_PROTOCOL>();
    const CHAR8* table = nullptr;
    UINT32 version = 0;
    UINTN key = 0;
    for (UINTN index = 0; list && tables && !EFI_ERROR(list->GetAcpiTable(index, &table, &version, &key)); ++index) {
        if (std::string_view(table, 4) == "BGRT") {
            tables->UninstallAcpiTable(tables, key);
            return;
        }
    }
}

// QEMU offers this image on a file system of its own, which is no drive of the board.
void HideOwnFileSystem() {
    EFI_HANDLE device = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(gImageHandle)->DeviceHandle;
    const auto* file_system = HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(device);
    if (file_system && !HasProtocol(device, EFI_BLOCK_IO_PROTOCOL::kGuid)) {
        UninstallProtocol(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid, file_system, device);
    }
}

EFI_STATUS DispatchVolume(ByteSpan volume) {
    const auto* services = static_cast<DXE_SERVICES*>(GetConfigurationTable(DXE_SERVICES::kGuid));
    if (!services) {
        return EFI_UNSUPPORTED;
    }
    EFI_HANDLE handle = nullptr;
    const EFI_STATUS status = services->ProcessFirmwareVolume(volume.data(), volume.size(), &handle);
    return EFI_ERROR(status) ? status : services->Dispatch();
}

// What the text POST screen shows; the logo hides it.
void WritePostMessages(const POST_MANAGER_PROTOCOL& post_manager) {
    const std::vector<UINT16> order = ReadStoredBootOrder();
    post_manager.DisplayPostMessage(order.empty() ? u"No boot devices." : u"Boot devices:");
    for (const UINT16 number : order) {
        if (const std::optional<EFI_LOAD_OPTION> option = EFI_LOAD_OPTION::Read(BootOptionVariable(number))) {
            post_manager.DisplayPostMessage((u"  " + option->Name).c_str());
        }
    }
    post_manager.DisplayPostMessage(u"\r\nDEL or F2: Setup    F8: Boot menu");
}

}  // namespace

// Never returns: the stock firmware would unload this image and show its own menus.
EFI_STATUS ImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
    const UINT64 started = ReadTimeStampCounter();
    gBS->SetWatchdogTimer(0, 0, 0, nullptr);
    ClaimSerialPort();
    StartSerialLog();
    Trace("board: entered at %d us after power-on, log from %d us", CounterToMicroseconds(started),
          CounterToMicroseconds(LogStartCounter()));
    gST->ConOut->ClearScreen(gST->ConOut);
    HideOwnFileSystem();
    ConnectAllControllers();
    Trace("board: devices connected");
    WithdrawStockBgrt();
    TakeOverBoardVariables();
    RefreshBootOptions();
    Trace("board: boot options refreshed");
    const BOARD_IDENTITY_PROTOCOL identity{gBuildSettings.Model};
    InstallProtocol(&identity);

    const std::optional<FlashChip> chip = FlashChip::Find();
    const PoolBuffer flashed = chip ? chip->ReadVolume() : PoolBuffer();
    // The dispatcher reads the volume's files where they lie, for as long as the firmware runs.
    const PageBuffer built_in = flashed ? PageBuffer() : UnpackVolume(ByteSpan(kPackedVolume, kPackedVolumeEnd));
    Trace("board: dispatching the %a volume", flashed ? "flash chip's" : "built-in");
    EFI_STATUS status = flashed || built_in ? DispatchVolume(flashed ? flashed.span() : ByteSpan(built_in.span()))
                                            : EFI_VOLUME_CORRUPTED;

    if (const auto* post_manager = LocateProtocol<POST_MANAGER_PROTOCOL>()) {
        WritePostMessages(*post_manager);
        Trace("board: running the boot flow");
        status = post_manager->RunBootFlow();
    }
    Trace("board: halted (%r)", status);
    Halt();
}
