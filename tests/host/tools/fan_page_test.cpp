#include "boot/services/setup_services.h"
#include "platform/modules/fan_chip.h"
#include "platform/services.h"
#include "tests/support/setup_test.h"
#include "tools/fans/fan_chart.h"
#include "tools/fans/fan_profiles.h"
#include "ui/containers/fan_curve_container.h"
#include "ui/scale.h"

namespace {

constexpr size_t kCha1 = FanIndex(FAN_HEADER_CHA1);

class FanPageTest : public SetupTest {
protected:
    void OpenFanPage() {
        ASSERT_NO_FATAL_FAILURE(EnterSetup());
        Press(SCAN_F6);
        ASSERT_TRUE(Shows("Sorel-Fan Control"));
    }

    static const SETUP_ITEM& Visible(ElementKind kind) {
        return *FindItem(*gRun.ShownPage, [kind](auto& item) { return item.Kind == kind && item.Node()->IsVisible(); });
    }
    static const CFanCurveContainer& Editor() {
        return *Visible(ElementKind::kFanCurve).WidgetAs<CFanCurveContainer>();
    }
    static bool IsEnabled(std::string_view button) { return Find(button).Widget->IsOperable(); }
    static const SORELFAN_HEADER_BLOCK& Cached(size_t index) { return (*FindCachedFanSettings())[index]; }

    // By that many design units.
    void DragPoint(size_t point, int right, int down) {
        const UI_RECT bounds = Editor().GetPointNodes()[point]->GetBounds();
        const int x = bounds.Left + bounds.Width() / 2;
        const int y = bounds.Top + bounds.Height() / 2;
        pointer->MoveTo(x, y);
        pointer->SetButton(POINTER_CODE_PRIMARY);
        Settle();
        pointer->MoveTo(x + ScaleX(right), y + ScaleY(down));
        Settle();
        pointer->SetButton(POINTER_CODE_NONE);
        Settle();
    }

    void ClickVariant(FAN_VARIANT variant) {
        const UI_RECT bounds = Visible(ElementKind::kSlider).Node()->GetBounds();
        Click(variant == FAN_VARIANT_PWM ? bounds.Left + 10 : bounds.Right - 10, bounds.Top + 10);
    }
};

UINT8 ChipRegister(UINT8 bank, UINT8 index) {
    UINT8 value = 0;
    LocateProtocol<FAN_CHIP_PROTOCOL>()->ReadRegister(bank, index, &value);
    return value;
}

SORELFAN_VARIABLE Stored() {
    return ReadVariableAs<SORELFAN_VARIABLE>(kSorelFanVariable).value();
}

TEST_F(FanPageTest, AProfileReachesTheChipAtOnceAndNvramWithTheSave) {
    ASSERT_NO_FATAL_FAILURE(OpenFanPage());
    SavePicture("fan_open");
    EXPECT_FALSE(Shows("Apply All"));
    SORELFAN_CONFIG& config = *reinterpret_cast<SORELFAN_CONFIG*>(
        FindCachedVariable(kSorelFanConfigVariable.Name, kSetupGuid, sizeof(SORELFAN_CONFIG)).data());
    config.Curves[kCha1][FAN_VARIANT_PWM] = {{30, 50, 70}, {51, 153}};
    std::ranges::fill(config.TurboOffsets[FAN_VARIANT_PWM], 5);
    Press(SCAN_ESC);
    Press(SCAN_F6);

    Click("CHA1 FAN");
    Click("Turbo");
    SavePicture("fan_turbo");
    EXPECT_EQ(ChipRegister(0, 0x69), 25);
    EXPECT_EQ(ChipRegister(0, 0x6A), 65);
    EXPECT_EQ(ChipRegister(2, 0x20), 45);
    EXPECT_EQ(ChipRegister(2, 0x21), 0xA8);
    EXPECT_EQ(Stored()[kCha1].Profile, FAN_PROFILE_STANDARD);

    Click("Exit (ESC)");
    SaveAndReset();
    Restart();
    // The fan was already driven as the automatic control detected it.
    EXPECT_EQ(Stored()[kCha1].ControlMode, FAN_CONTROL_AUTO);
    EXPECT_EQ(Stored()[kCha1].Profile, FAN_PROFILE_TURBO);
}

TEST_F(FanPageTest, ADcManualCurveCanBeUndoneAndSurvivesReopeningOnceApplied) {
    ASSERT_NO_FATAL_FAILURE(OpenFanPage());
    Click("CHA1 FAN");
    EXPECT_FALSE(Shows("Fan off"));
    ClickVariant(FAN_VARIANT_DC);
    EXPECT_EQ(Cached(kCha1).ControlMode, FAN_CONTROL_DC);
    Click("Manual");
    EXPECT_FALSE(Shows("Apply All"));
    EXPECT_FALSE(IsEnabled("Apply"));

    const FAN_CURVE saved = Editor().GetPoints();
    DragPoint(3, -1, 0);
    EXPECT_FALSE(IsEnabled("Apply"));
    DragPoint(3, -49, 25);
    Click(Visible(ElementKind::kImageButton));
    SavePicture("fan_manual");
    Click("Undo");
    EXPECT_EQ(Editor().GetPoints(), saved);
    // Only the points go back.
    EXPECT_TRUE(Editor().GetFanOff());
    EXPECT_FALSE(IsEnabled("Apply"));

    DragPoint(3, -50, 25);
    Click("Apply");
    EXPECT_FALSE(IsEnabled("Apply"));
    EXPECT_EQ(Cached(kCha1).Point3.Temperature[FAN_VARIANT_DC], 60);
    EXPECT_EQ(Cached(kCha1).Point3.DutyPercent[FAN_VARIANT_DC], 90);
    EXPECT_EQ(Cached(kCha1).FanOff, 1);

    const FAN_CURVE applied = Editor().GetPoints();
    Press(SCAN_ESC);
    Press(SCAN_F6);
    Click("CHA1 FAN");
    EXPECT_EQ(Editor().GetPoints(), applied);
    EXPECT_TRUE(Editor().GetFanOff());
}

TEST_F(FanPageTest, AStoredCurveOutsideTheLimitsIsShownAsStoredAndNotWritten) {
    ASSERT_NO_FATAL_FAILURE(OpenFanPage());
    machine.nvram.Set(kFanCalibrateDataVariable, {0, 30, 0, 0});
    SORELFAN_HEADER_BLOCK& block = (*FindCachedFanSettings())[kCha1];
    block.ControlMode = FAN_CONTROL_PWM;
    block.Profile = FAN_PROFILE_MANUAL;
    block.Point1 = {{30, 0}, {10, 0}};
    const SORELFAN_HEADER_BLOCK before = block;
    Press(SCAN_ESC);
    Press(SCAN_F6);
    Click("CHA1 FAN");

    EXPECT_EQ(Editor().GetRecord().LowerDuty, PercentToDuty(30));
    EXPECT_EQ(ChartPointsToFanCurve(Editor().GetPoints()).Duty[1], PercentToDuty(10));
    EXPECT_FALSE(IsEnabled("Apply"));
    Click("Exit (ESC)");
    EXPECT_EQ(std::memcmp(&Cached(kCha1), &before, sizeof(before)), 0);
}

TEST_F(FanPageTest, APointMeansTheSameOnALargerScreen) {
    machine.display.SetModes({{1920, 1080}}, 0);
    ASSERT_NO_FATAL_FAILURE(OpenFanPage());
    Click("Manual");
    DragPoint(2, 50, 25);
    SavePicture("fan_large");
    Click("Apply");
    EXPECT_EQ(Cached(0).Point2.Temperature[FAN_VARIANT_PWM], 55);
    EXPECT_EQ(Cached(0).Point2.DutyPercent[FAN_VARIANT_PWM], 60);
    EXPECT_EQ(Cached(0).Point3.Temperature[FAN_VARIANT_PWM], 70);
}

TEST_F(FanPageTest, TheChassisGroupSharesTheProfileAndKeepsEachVariant) {
    ASSERT_NO_FATAL_FAILURE(OpenFanPage());
    Click("CHA3 FAN");
    ClickVariant(FAN_VARIANT_DC);
    Click("CHA1 FAN");
    Click("Turbo");
    Click("Apply All");
    // All on and off again leaves only the locked first row; then the third.
    Press(SCAN_DOWN, 2);
    Press(kEnter);
    SavePicture("fan_chassis");
    Press(kEnter);
    Click("Chassis 1");
    Click("Chassis 3");
    // The dialog outlasts a failed screenshot's message.
    Press(SCAN_F12);
    Press(kEnter);
    Click("Ok");

    EXPECT_TRUE(Shows("Sorel-Fan Control"));
    EXPECT_EQ(Cached(kCha1).Profile, FAN_PROFILE_TURBO);
    EXPECT_EQ(Cached(kCha1 + 1).Profile, FAN_PROFILE_STANDARD);
    EXPECT_EQ(Cached(kCha1 + 2).Profile, FAN_PROFILE_TURBO);
    EXPECT_EQ(Cached(kCha1 + 2).ControlMode, FAN_CONTROL_DC);
}

TEST_F(FanPageTest, TheKeysReachThePumpWhichHasNoProfiles) {
    ASSERT_NO_FATAL_FAILURE(OpenFanPage());
    Select("CHA2 FAN");
    SavePicture("fan_list");
    Press(SCAN_DOWN, 2);
    Press(kEnter);
    SavePicture("fan_pump");
    EXPECT_EQ(Editor().GetHeader(), FAN_HEADER_AIO_PUMP);
    Press(kEnter);
    EXPECT_EQ(Editor().GetVariant(), FAN_VARIANT_DC);
    EXPECT_FALSE(Shows("Turbo"));
    EXPECT_FALSE(Shows("Apply All"));
}

TEST_F(FanPageTest, OptimizeAllLoadsTheCalibration) {
    ASSERT_NO_FATAL_FAILURE(OpenFanPage());
    Click("CHA2 FAN");
    Click("Optimize All");
    machine.processor.RunFor(3s);
    ASSERT_TRUE(Shows("Sorel-Fan Control"));
    EXPECT_EQ(Editor().GetHeader(), FAN_HEADER_CHA2);
    EXPECT_EQ(Editor().GetRecord().LowerDuty, PercentToDuty(18));
}

}  // namespace
