#pragma once

#include <list>

#include "platform/hob.h"
#include "tests/support/uefi/collation.h"
#include "tests/support/uefi/config_routing.h"
#include "tests/support/uefi/display.h"
#include "tests/support/uefi/events.h"
#include "tests/support/uefi/file_system.h"
#include "tests/support/uefi/firmware_volume.h"
#include "tests/support/uefi/handles.h"
#include "tests/support/uefi/hardware.h"
#include "tests/support/uefi/hii_database.h"
#include "tests/support/uefi/hii_font.h"
#include "tests/support/uefi/images.h"
#include "tests/support/uefi/keyboard.h"
#include "tests/support/uefi/memory.h"
#include "tests/support/uefi/nvram.h"
#include "tests/support/uefi/processor.h"
#include "tests/support/uefi/real_time_clock.h"
#include "tests/support/uefi/status_codes.h"
#include "tests/support/uefi/text_console.h"

// The contents of a file that the build generated.
const Bytes& GeneratedFile(const std::string& name);

// The name of the driver's file in the firmware volume.
EFI_GUID SetupFileGuid();

// The system table of a Machine; it exists before the parts that fill it.
struct MachineTables {
    MachineTables();

    EFI_BOOT_SERVICES boot_services{};
    EFI_RUNTIME_SERVICES runtime_services{};
    EFI_SYSTEM_TABLE system_table{};
};

// An in-memory UEFI machine, just after the driver's image was loaded and before its entry point runs: consoles, HII
// services and a firmware volume with the board's resources, but none of the board's modules. One exists at a time.
class Machine : MachineTables {
public:
    Machine();
    ~Machine();

    // Returns the driver's and the board's state to power-on values. The destructor does so too.
    void ReleaseFirmwareState();

    FakeFileSystem& AddFileSystem(const DevicePath& path);
    // A volume behind a USB node, or behind a SATA node, each on the next free port.
    FakeFileSystem& AddUsbDrive();
    FakeFileSystem& AddSataDrive();

    void SetBootMode(UINT32 mode);
    void AddHob(UINT16 type, ByteSpan data);

    FakeMemory memory{boot_services};
    FakeEvents events{boot_services};
    FakeHandles handles{system_table, boot_services, events};
    FakeImages images{boot_services};
    FakeNvram nvram{runtime_services};
    FakeRealTimeClock clock{runtime_services, events};
    FakeProcessor processor{runtime_services, events};
    FakeHardware hardware;
    FakeStatusCodes status_codes;
    FakeKeyboard keyboard{events};
    FakeTextConsole console;
    FakeDisplay display;
    FakeHiiDatabase hii;
    FakeHiiFont font;
    FakeConfigRouting config_routing;
    FakeFirmwareVolume volume;
    FakeCollation collation;

private:
    void InstallConsoles();
    void InstallHii();
    void LoadDriverImage();

    std::list<FakeFileSystem> file_systems_;
    Bytes hobs_;
    DevicePath image_file_;
    EFI_LOADED_IMAGE_PROTOCOL loaded_image_{};
};

// The machine that exists now.
extern Machine* gMachine;
