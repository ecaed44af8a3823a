#include "tools/fans/fan_profiles.h"

#include "boot/services/setup_services.h"
#include "platform/hardware.h"
#include "platform/modules/board_gpio.h"
#include "platform/modules/fan_chip.h"
#include "platform/modules/platform_register.h"
#include "tests/support/driver_test.h"
#include "tools/board/board_info.h"
#include "tools/fans/fan_chip.h"

namespace {

using ChipWrite = std::array<UINT8, 3>;

std::vector<ChipWrite> gWrites;

constexpr FAN_CHIP_PROTOCOL kRecordingChip{
    .ReadRegister = [](UINT8, UINT8, UINT8* value) EFIAPI { *value = 0x80; },
    .WriteRegister = [](UINT8 bank, UINT8 index, UINT8 value) EFIAPI { gWrites.push_back({bank, index, value}); }};

class FanProfiles : public DriverTest {
protected:
    void SetUp() override {
        LoadSetup();
        gWrites.clear();
    }

    static SORELFAN_HEADER_BLOCK& Chassis1() { return (*FindCachedFanSettings())[FanIndex(FAN_HEADER_CHA1)]; }
    static const FAN_PROFILE_RECORD& Chassis1Profile() { return gFanProfiles[FanIndex(FAN_HEADER_CHA1)]; }
};

TEST_F(FanProfiles, TurboReachesTheChipInTheRightOrder) {
    auto& config =
        *reinterpret_cast<SORELFAN_CONFIG*>(FindCachedVariable(kSorelFanConfigVariable.Name, kSetupGuid).data());
    config.Curves[FanIndex(FAN_HEADER_CHA1)][FAN_VARIANT_PWM] = {{30, 50, 70, 70, 70}, {51, 153, 255, 255}};
    std::fill_n(config.TurboOffsets[FAN_VARIANT_PWM], kFanCurvePoints, 5);
    machine.handles.RemoveAll(FAN_CHIP_PROTOCOL::kGuid);
    InstallProtocol(&kRecordingChip);
    LoadFanProfiles();
    ApplyFanProfile(FAN_HEADER_CHA1, FAN_PROFILE_TURBO, {}, FAN_VARIANT_PWM, false);

    EXPECT_EQ(gWrites, (std::vector<ChipWrite>{{2, 0x21, 0},
                                               {2, 0x25, 0},
                                               {2, 0x29, 0},
                                               {0, 0x68, 0x80},
                                               {0, 0x69, 25},
                                               {0, 0x6A, 65},
                                               {0, 0x6B, 51},
                                               {0, 0x6C, 0xA8},
                                               {0, 0x6D, 0},
                                               {2, 0x20, 45},
                                               {2, 0x21, 0xA8},
                                               {2, 0x23, 0},
                                               {0, 0x16, 0x80},
                                               {0, 0x0A, 0x80},
                                               {0, 0x0A, 0}}));
    EXPECT_EQ(Chassis1().Profile, FAN_PROFILE_TURBO);
    EXPECT_NE(machine.nvram.Get(kSorelFanVariable).value()[25], FAN_PROFILE_TURBO);
}

TEST_F(FanProfiles, AutomaticControlIsKeptForTheVariantItDetected) {
    const struct {
        FAN_CONTROL_MODE stored;
        bool dc_fan_detected;
        FAN_VARIANT applied;
        FAN_CONTROL_MODE kept;
    } kCases[] = {
        {FAN_CONTROL_AUTO, false, FAN_VARIANT_PWM, FAN_CONTROL_AUTO},
        {FAN_CONTROL_AUTO, true, FAN_VARIANT_DC, FAN_CONTROL_AUTO},
        {FAN_CONTROL_AUTO, false, FAN_VARIANT_DC, FAN_CONTROL_DC},
        {FAN_CONTROL_AUTO, true, FAN_VARIANT_PWM, FAN_CONTROL_PWM},
        {FAN_CONTROL_OFF, false, FAN_VARIANT_PWM, FAN_CONTROL_PWM},
        {FAN_CONTROL_DC, false, FAN_VARIANT_PWM, FAN_CONTROL_PWM},
    };
    for (const auto& test : kCases) {
        SCOPED_TRACE(&test - kCases);
        Chassis1().ControlMode = test.stored;
        machine.nvram.Set(kSetupHwmFeaturesVariable, {0, 0, test.dc_fan_detected, 0, 0, 0, 0});
        LoadFanProfiles();
        ApplyFanProfile(FAN_HEADER_CHA1, FAN_PROFILE_SILENT, {}, test.applied, false);
        EXPECT_EQ(Chassis1().ControlMode, test.kept);
        EXPECT_EQ(Chassis1().Profile, FAN_PROFILE_SILENT);
    }
}

TEST_F(FanProfiles, ManualDcCurveSurvivesAReloadAndStopsTheFanWhenAsked) {
    constexpr FAN_CURVE kCurve{{20, 60, 65, 72, 75}, {153, 153, 204, 230, 255}};
    constexpr auto kSpeed = static_cast<BOARD_VALUE_ID>(BOARD_VALUE_FIRST_FAN + 1);
    LoadFanProfiles();
    EXPECT_GT(GetBoardValue(kSpeed), 0u);
    ApplyFanProfile(FAN_HEADER_CHA1, FAN_PROFILE_MANUAL, kCurve, FAN_VARIANT_DC, true);
    EXPECT_EQ(GetBoardValue(kSpeed), 0u);
    LoadFanProfiles();
    EXPECT_EQ(Chassis1Profile().Manual, kCurve);
    EXPECT_TRUE(Chassis1Profile().FanOff);
    EXPECT_EQ(machine.handles.CountInstalls(gFanProfileProtocolGuid), 2u);

    ApplyFanProfile(FAN_HEADER_CHA1, FAN_PROFILE_FULL_SPEED, {}, FAN_VARIANT_DC, false);
    EXPECT_NEAR(GetBoardValue(kSpeed), 1500, 10);
}

TEST_F(FanProfiles, VariantModeAndLowerDutyComeFromFourVariables) {
    Chassis1().ControlMode = FAN_CONTROL_OFF;
    machine.nvram.Set(kSetupHwmFeaturesVariable, {0, 0, 1, 0, 0, 0, 0});
    machine.nvram.Set(kFanCalibrateDataVariable, {0, 30, 0, 0});
    LoadFanProfiles();
    EXPECT_EQ(Chassis1Profile().Variant, FAN_VARIANT_DC);
    EXPECT_EQ(Chassis1Profile().Mode, FAN_PROFILE_FULL_SPEED);
    EXPECT_EQ(Chassis1Profile().LowerDuty, 77u);

    Chassis1() = {.ControlMode = FAN_CONTROL_PWM, .Profile = 9, .Point3 = {{90}}, .Point2 = {{22}}, .Point1 = {{10}}};
    LoadFanProfiles();
    EXPECT_EQ(Chassis1Profile().Mode, FAN_PROFILE_STANDARD);
    EXPECT_EQ(std::to_array(Chassis1Profile().Manual.Temperature), (std::array<UINT32, 5>{20, 20, 25, 75, 75}));
}

TEST_F(FanProfiles, WorksOnDefaultRecordsWithoutTheBoardsModules) {
    machine.handles.RemoveAll(PLATFORM_REGISTER_PROTOCOL::kGuid);
    LoadFanProfiles();
    EXPECT_EQ(Chassis1Profile().Header, FAN_HEADER_CHA1);
    // The default curves are flat at 0 degrees.
    ApplyFanProfile(FAN_HEADER_CHA1, FAN_PROFILE_SILENT, {}, FAN_VARIANT_PWM, false);
    machine.handles.RemoveAll(FAN_CHIP_PROTOCOL::kGuid);
    ApplyFanProfile(0, FAN_PROFILE_TURBO, {}, FAN_VARIANT_PWM, false);
    ApplyFanProfile(FAN_HEADER_CHA1, FAN_PROFILE_TURBO, {}, FAN_VARIANT_PWM, false);
    EXPECT_EQ(Chassis1().Profile, FAN_PROFILE_TURBO);
}

TEST_F(FanProfiles, ControlGpioSelectsTheOutputStageOfEachHeader) {
    struct Case {
        UINT32 Header;
        FAN_CONTROL_MODE Control;
        UINT32 Bit;
        bool Pwm;
    };
    // A header that the board does not wire switches the first chassis header's pin.
    for (const Case& c :
         {Case{FAN_HEADER_CPU, FAN_CONTROL_PWM, 1, true}, Case{FAN_HEADER_CHA2, FAN_CONTROL_DC, 4, false},
          Case{FAN_HEADER_AIO_PUMP, FAN_CONTROL_PWM, 2, true}, Case{20, FAN_CONTROL_DC, 3, false},
          Case{32, FAN_CONTROL_PWM, 3, true}}) {
        SCOPED_TRACE(c.Header);
        WriteMmio<UINT32>(kBoardGpioOutputEnable, 0);
        WriteMmio<UINT32>(kBoardGpioOutput, c.Pwm ? 0 : UINT32_MAX);
        SetFanControlGpio(static_cast<FAN_HEADER>(c.Header), c.Control);
        EXPECT_EQ(ReadMmio<UINT32>(kBoardGpioOutputEnable), 1u << c.Bit);
        EXPECT_EQ(ReadMmio<UINT32>(kBoardGpioOutput), c.Pwm ? 1u << c.Bit : ~(1u << c.Bit));
    }
    WriteMmio<UINT32>(kBoardGpioOutputEnable, 0);
    SetFanControlGpio(FAN_HEADER_CPU, FAN_CONTROL_AUTO);
    SetFanControlGpio(FAN_HEADER_CPU, FAN_CONTROL_OFF);
    EXPECT_EQ(ReadMmio<UINT32>(kBoardGpioOutputEnable), 0u);
}

}  // namespace
