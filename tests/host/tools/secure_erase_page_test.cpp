#include "boot/board_setup.h"
#include "boot/post/restart_markers.h"
#include "platform/reset_control.h"
#include "tests/host/tools/fake_drives.h"
#include "tests/support/setup_test.h"

namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::IsSupersetOf;
using testing::Not;

class SecureErasePage : public SetupTest {
protected:
    void OpenPage() {
        EnterSetup();
        Open({"Tool", "SSD Secure Erase"});
    }

    static void ExpectText(const char* part) { EXPECT_THAT(Texts(), Contains(HasSubstr(part))); }

    void WaitForText(const char* part) {
        EXPECT_TRUE(machine.processor.RunUntil([part] { return testing::Value(Texts(), Contains(HasSubstr(part))); }));
        Settle();
    }
};

TEST_F(SecureErasePage, FormatsAnNvmeDriveOnlyAfterBothQuestions) {
    FakeNvme nvme(machine);
    OpenPage();
    SavePicture("erase_page");
    EXPECT_THAT(Texts(), IsSupersetOf({"M.2", "Fast drive", "Ready", "512.1GB", "P3", "Frozen"}));

    // Leaving the choice of format leaves the drive alone.
    for (const bool by_key : {true, false}) {
        Press(kEnter);
        ExpectText("Choose LBA Format Size");
        by_key ? Press(SCAN_ESC) : Click("Cancel");
        EXPECT_THAT(Texts(), Not(Contains(HasSubstr("delete all partitions"))));
        EXPECT_TRUE(Shows("Total Capacity"));
    }

    Press(kEnter);
    SavePicture("erase_formats");
    Click("4 KB (RAID mode can not be supported)");
    ExpectText("delete all partitions");
    Click("Ok");
    SavePicture("erase_last_question");
    Click("Cancel");
    EXPECT_TRUE(Shows("Total Capacity"));
    EXPECT_FALSE(nvme.format_setting);

    Click("Fast drive");
    Press(SCAN_DOWN);
    Press(kEnter, 3);
    EXPECT_EQ(nvme.format_setting, 0x401u);
    ExpectText("completed successfully");
    EXPECT_FALSE(machine.processor.reset);
    Press(kEnter);
    EXPECT_EQ(machine.processor.reset, EfiResetCold);
}

TEST_F(SecureErasePage, ReportsAFailedSataEraseAndStaysUsable) {
    OpenPage();
    AhciSpy spy;
    spy.failing_command = ATA_SECURITY_ERASE_PREPARE;
    Press(kEnter, 3);
    ExpectText("process stopped");
    Press(kEnter);

    spy.failing_command = 0;
    spy.commands.clear();
    Press(kEnter, 2);
    machine.keyboard.Press(kEnter);
    // The board's drive takes three of the 120 seconds that it announces.
    EXPECT_TRUE(machine.processor.RunUntil([] { return Shows("Progress: 2%"); }));
    SavePicture("erase_progress");
    WaitForText("completed successfully");
    EXPECT_EQ(spy.commands, (Bytes{0xEC, 0xF1, 0xEC, 0xF3, 0xF4, 0xEC}));
}

TEST_F(SecureErasePage, AFrozenDriveIsReadyAfterTheRestartThatLeadsBackToThePage) {
    OpenPage();
    Press(SCAN_DOWN);
    Press(kEnter);
    ExpectText("backed up");
    Press(kEnter);
    SavePicture("erase_frozen");
    Press(kEnter);
    EXPECT_EQ(ReadVariableAs<UINT8>(kSecureEraseMarker), 1);
    EXPECT_EQ(machine.hardware.port_writes.back(), (FakeHardware::PortWrite{kResetControlPort, 0x0E}));

    Restart();
    PowerOn();
    WaitForPage();
    EXPECT_TRUE(Shows("Tessera SSD 250"));
    EXPECT_FALSE(Shows("Frozen"));
    EXPECT_EQ(ReadVariableAs<UINT8>(kSecureEraseMarker), 0);

    Press(SCAN_ESC);
    Click("No");
    Click("Exit");
    Click("Yes");
    EXPECT_TRUE(Shows("VEXO Flash Utility"));
}

TEST_F(SecureErasePage, NothingOpensItInRaidMode) {
    EnterSetup();
    Bytes setup = *ReadVariable(kSetupVariable);
    setup[kSetupSataMode] = kSataModeRaid;
    WriteVariable(kSetupVariable, kPersistentRuntime, setup);
    WriteVariableAs<UINT8>(kSecureEraseMarker, kPersistentRuntime, 1);
    Restart();
    PowerOn();
    WaitForPage();
    Open({"Tool", "SSD Secure Erase"});
    ExpectText("set to AHCI mode");
    Press(kEnter);
    EXPECT_EQ(gRun.ShownPage, gRun.AdvancedFrame);
    EXPECT_EQ(gRun.CurrentPage, gRun.AdvancedFrame);
}

}  // namespace
