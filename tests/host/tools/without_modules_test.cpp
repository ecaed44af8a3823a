#include "platform/modules/ahci_bus.h"
#include "platform/modules/board_sensors.h"
#include "platform/modules/fan_chip.h"
#include "platform/modules/platform_register.h"
#include "platform/modules/tuning_estimate.h"
#include "tests/support/setup_test.h"
#include "tools/fans/fan_profiles.h"

namespace {

using testing::Contains;
using testing::HasSubstr;

// A board whose sensors, fan chip, drives and tuning module are missing: every tool still opens and says so.
class WithoutBoardModules : public SetupTest {
protected:
    void SetUp() override {
        machine.keyboard.Press(SCAN_DELETE);
        ASSERT_EQ(LoadDriver(), EFI_SUCCESS);
        for (const EFI_GUID& guid : {
                 HWM_SENSOR_PROTOCOL::kGuid,
                 CPU_CLOCK_INFO_PROTOCOL::kGuid,
                 DRAM_VOLTAGE_PROTOCOL::kGuid,
                 CPU_NAME_PROTOCOL::kGuid,
                 DIMM_INFO_PROTOCOL::kGuid,
                 CHIPSET_INFO_PROTOCOL::kGuid,
                 FAN_CHIP_PROTOCOL::kGuid,
                 PLATFORM_REGISTER_PROTOCOL::kGuid,
                 TUNING_ESTIMATE_PROTOCOL::kGuid,
                 AHCI_BUS_PROTOCOL::kGuid,
                 NVME_CONTROLLER_PROTOCOL::kGuid,
             }) {
            machine.handles.RemoveAll(guid);
        }
        StartBootFlow();
        WaitForPage();
    }

    static void ExpectText(const char* part) { EXPECT_THAT(Texts(), Contains(HasSubstr(part))); }
};

TEST_F(WithoutBoardModules, EveryToolOpensAndShowsWhatIsMissing) {
    EXPECT_THAT(Texts(), Contains("N/A"));
    ExpectText("0 MHz");

    Press(SCAN_F6);
    SavePicture("no_modules_fans");
    ExpectText("Sorel-Fan Control");
    // Kept for the chip that may be there after the next start.
    Click("Turbo");
    EXPECT_EQ((*FindCachedFanSettings())[FanIndex(FAN_HEADER_CPU)].Profile, FAN_PROFILE_TURBO);
    Press(SCAN_ESC);

    Press(SCAN_F11);
    machine.processor.RunFor(2s);
    Click("Next");
    Click("Next");
    Click("Next");
    SavePicture("no_modules_estimate");
    ExpectText("Estimation tuning result");
    EXPECT_THAT(Texts(), Contains("N/A").Times(2));
    Click("Cancel");

    Open({"Tool", "SSD Secure Erase"});
    ExpectText("No solid-state drive was found.");
    Press(SCAN_ESC);
    Click("Yes");

    Open({"Tool", "GPU Survey"});
    SavePicture("no_modules_gpu");
    // The slots are read from the bus itself, which needs no module.
    EXPECT_THAT(Texts(), Contains(HasSubstr("Slot: PCIEX")).Times(6));
}

}  // namespace
