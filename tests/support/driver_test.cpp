#include "tests/support/driver_test.h"

#include "board/modules/install.h"
#include "driver/entry.h"
#include "engine/engine_lifetime.h"
#include "engine/engine_state.h"
#include "engine/password.h"
#include "platform/hardware.h"
#include "platform/load_option.h"

EFI_STATUS DriverTest::LoadDriver() {
    InstallBoardModules();
    return SetupEngineEntry(gImageHandle, gST);
}

void DriverTest::StartBootFlow() {
    boot_flow_status.reset();
    machine.processor.Start([this] { boot_flow_status = PostManager().RunBootFlow(); });
}

void DriverTest::PowerOn() {
    ASSERT_EQ(LoadDriver(), EFI_SUCCESS);
    StartBootFlow();
}

bool DriverTest::PowerOnIntoSetup() {
    machine.keyboard.Press(SCAN_DELETE);
    PowerOn();
    return machine.processor.RunUntil([] { return gPostState == POST_STATE_GRAPHICAL_SETUP; });
}

void DriverTest::LoadSetup() {
    ASSERT_EQ(LoadDriver(), EFI_SUCCESS);
    ClosePostKeyTimer();
    ASSERT_EQ(LoadSetupData(), EFI_SUCCESS);
}

void DriverTest::AddBootOption(UINT16 number, std::u16string_view name, FakeImages::Program program, bool active) {
    constexpr std::u16string_view kLoaderFile = u"\\loader.efi";
    FakeFileSystem& drive = machine.AddSataDrive();
    drive.AddFile(kLoaderFile, machine.images.Define([this, number, program](EFI_HANDLE image) {
        booted.push_back(number);
        if (!program) {
            Halt();
        }
        return program(image);
    }));

    const DevicePath path = DevicePath::OfHandle(drive.handle)->AppendFile(kLoaderFile);
    const EFI_LOAD_OPTION option{
        .Attributes = active ? LOAD_OPTION_ACTIVE : 0, .Name = std::u16string(name), .DevicePath = path};
    machine.nvram.Set(BootOptionVariable(number), option.Encode());
}

void DriverTest::SetBootOrder(const std::vector<UINT16>& order) {
    machine.nvram.Set(kBootOrderVariable, ContentBytes(order));
}

void DriverTest::SetTimeout(UINT16 seconds) {
    machine.nvram.Set(kTimeoutVariable, BytesOf(seconds));
}

void DriverTest::SetEngineVariable(UINT8 quiet_boot, std::u16string_view user_password,
                                   std::u16string_view admin_password) {
    ByteWriter record;
    for (const std::u16string_view password : {user_password, admin_password}) {
        record.Append(ContentBytes(EncodePassword(password, sizeof(PasswordField))));
    }
    machine.nvram.Set(kEngineVariable, record.U8(quiet_boot).bytes(), kPersistentBootOnly);
}
