/*
 * Drives setup on a simulated machine by keys and clicks and checks what saving, discarding,
 * loading defaults and leaving do to the variable store, the reset state and the boot. A typical
 * test enters setup, changes a value, triggers a save or a way out, and then compares the store
 * with what the screen showed. The fixture's helpers change Fast Boot, confirm an entry of the
 * Exit tab, and read the stored setting and change log back from the store, not from the screen.
 * Where a test replaces plugins or protocol functions by hand, it does so between loading the
 * driver and starting the boot flow.
 */
#include "boot/post/restart_markers.h"
#include "engine/engine_state.h"
#include "engine/exit_actions.h"
#include "platform/reset_control.h"
#include "platform/text.h"
#include "setup/plugins.h"
#include "tests/support/setup_test.h"

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsSupersetOf;
using testing::MatchesRegex;

namespace {

constexpr VariableId kEventLog{u"BiosEventLog", Guid("4034591C-48EA-4CDC-864F-E7CB61CFD0F2")};
// Position of the Fast Boot byte within the stored Setup variable; Disabled is stored as 0 and
// Enabled as 1.
constexpr size_t kFastBootOffset = 560;
constexpr const char* kNoChanges = "You have not made any changes to the BIOS settings.";

// Must keep the exact signature and calling convention of RegisterPackageNotify, because it is
// called through that protocol member.
EFI_STATUS EFIAPI RefuseNotifications(const EFI_HII_DATABASE_PROTOCOL*, UINT8, const EFI_GUID*, EFI_HII_DATABASE_NOTIFY,
                                      EFI_HII_DATABASE_NOTIFY_TYPE, EFI_HANDLE*) {
    return EFI_OUT_OF_RESOURCES;
}

class SavingTest : public SetupTest {
protected:
    // Before the first save the variable may be missing. A zeroed block then takes its place, so
    // the answer is 0, the same as for a stored Disabled.
    int StoredFastBoot() {
        return machine.nvram.Get(kSetupVariable).value_or(Bytes(kSetupVariableSize))[kFastBootOffset];
    }

    // Leaves the Boot tab open; callers rely on that when they go on to another row of the tab or
    // read the value back.
    void EnableFastBoot() {
        Open({"Boot"});
        Choose("Fast Boot", "Enabled");
    }

    void RunExitEntry(std::string_view entry) {
        Open({"Exit", entry});
        Click("Ok");
    }

    // The log is UTF-16 text whose lines are parted by zeros. For a log that setup wrote, the
    // split ends with one empty string, which callers have to expect. A missing log is read as
    // empty bytes.
    std::vector<std::string> StoredLog() {
        // The lines in the loop are views into this array, so it has to outlive them; ToUtf8 makes
        // the copies that are returned.
        const std::vector<CHAR16> log = LoadArray<CHAR16>(machine.nvram.Get(kEventLog).value_or(Bytes{}));
        std::vector<std::string> lines;
        for (const std::u16string_view line : Split({log.data(), log.size()}, u'\0')) {
            lines.push_back(ToUtf8(line));
        }
        return lines;
    }
};

TEST_F(SavingTest, SaveAndResetStoresTheValuesAndTheirLog) {
    EnterSetup();
    Press(SCAN_F10);
    EXPECT_TRUE(Shows(kNoChanges));
    Press(SCAN_ESC);

    EnableFastBoot();
    // This row is hidden while Fast Boot is Disabled, so Fast Boot has to be enabled first.
    Choose("  Next Boot after AC Power Loss", "Fast Boot");
    Open({"Tuning", "Boost Limits"});
    Choose("Boost Limit Control", "Motherboard");
    Select("Curve Offset");
    Press(u'-', 2);
    // Edits stay in memory: the store still holds the old value until the save is confirmed.
    EXPECT_EQ(StoredFastBoot(), 0);

    // The order is that of the log, not of the edits: Fast Boot was changed first but comes third,
    // after the two Tuning settings. The indentation of a prompt is left out.
    const std::vector<std::string> lines = {"Boost Limit Control [Auto]->[Motherboard]", "Curve Offset [0]->[-2]",
                                            "Fast Boot [Disabled]->[Enabled]",
                                            "Next Boot after AC Power Loss [Normal Boot]->[Fast Boot]"};
    Press(SCAN_F10);
    EXPECT_THAT(Texts(), IsSupersetOf(lines));
    SavePicture("save_and_reset");
    Click("Ok");
    EXPECT_EQ(machine.processor.reset, EfiResetWarm);
    EXPECT_EQ(StoredFastBoot(), 1);
    // 7 combines the UEFI attributes non-volatile (1), boot service access (2) and runtime access
    // (4).
    EXPECT_EQ(machine.nvram.AttributesOf(kEventLog), 7u);
    EXPECT_THAT(StoredLog(), ElementsAre(MatchesRegex(R"(\[[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\])"),
                                         lines[0], lines[1], lines[2], lines[3], ""));

    // After a restart the popup can only get the lines from the stored log.
    Restart();
    EnterSetup();
    Click("Last Modified");
    EXPECT_THAT(Texts(), IsSupersetOf(lines));
    Click("Cancel");
    SaveAndReset();
    EXPECT_THAT(StoredLog(), Contains(lines[0])) << "a save without changes leaves the log";
}

TEST_F(SavingTest, ATypedNumberCountsWithoutEnter) {
    EnterSetup();
    Open({"Boot"});
    Select("Boot Delay (s)");
    Type(u"42");
    // No Enter comes before F10, so the save itself has to take over the digits still in the
    // field.
    Press(SCAN_F10);
    EXPECT_THAT(Texts(), Contains(HasSubstr("->[42]")));
}

TEST_F(SavingTest, LastModifiedSurvivesAnUnterminatedLog) {
    // Seven bytes make three whole characters, 'a', a zero and 'b', plus half of a fourth. The
    // last line has no terminator, yet it is shown.
    machine.nvram.Set(kEventLog, {'a', 0, 0, 0, 'b', 0, 'c'});
    EnterSetup();
    Click("Last Modified");
    EXPECT_THAT(Texts(), IsSupersetOf({"a", "b"}));
}

TEST_F(SavingTest, AFailedSaveIsShownAndSetupStaysOpen) {
    EnterSetup();
    EnableFastBoot();
    // Only the Setup variable is refused, so other writes would still succeed. The missing log
    // below therefore shows that a failed save does not record its changes.
    machine.nvram.refuse = [](const VariableName& name) { return name.Name == u"Setup"; };
    Press(SCAN_F10);
    Press(kEnter);
    EXPECT_THAT(Texts(), Contains(HasSubstr("could not be saved")));
    // Closes the error box; the edit must still be there, so that the user can try again.
    Press(kEnter);
    EXPECT_EQ(ValueOf("Fast Boot"), "Enabled");
    EXPECT_EQ(machine.nvram.Get(kEventLog), std::nullopt);
    EXPECT_FALSE(gResetOnExit);
}

TEST_F(SavingTest, AFormCanBlockTheSave) {
    EnterSetup();
    Open({"Tuning", "Boost Limits"});
    Choose("Boost Limit Control", "Manual");
    Enter("  Peak Current Limit (A)", u"50");
    Press(SCAN_F10);
    Press(kEnter);
    EXPECT_THAT(Texts(), Contains(HasSubstr("must not be below the sustained one")));
    Press(kEnter);
    // Once the message is closed, the focus stands on the field that blocked the save.
    EXPECT_EQ(Focused(), "  Peak Current Limit (A)");
}

TEST_F(SavingTest, DefaultsAndStoredValuesComeBack) {
    EnterSetup();
    EnableFastBoot();
    // F2 goes back to the stored values. Nothing has been saved yet, so Fast Boot returns to
    // Disabled and the row that depends on it disappears.
    Press(SCAN_F2);
    Press(kEnter);
    EXPECT_EQ(ValueOf("Fast Boot"), "Disabled");
    EXPECT_FALSE(Shows("  Next Boot after AC Power Loss"));

    Choose("Fast Boot", "Enabled");
    RunExitEntry("Save as User Defaults");
    RunExitEntry("Save Changes");
    EXPECT_EQ(StoredFastBoot(), 1);
    Open({"Boot"});
    // F5 has to bring Disabled back first; otherwise the Enabled at the end would not prove that
    // the user defaults were restored.
    Press(SCAN_F5);
    Press(kEnter);
    EXPECT_EQ(ValueOf("Fast Boot"), "Disabled");
    RunExitEntry("Restore User Defaults");
    Open({"Boot"});
    EXPECT_EQ(ValueOf("Fast Boot"), "Enabled");
}

TEST_F(SavingTest, EachWayOutSavesAndResetsAsItSays) {
    // The same entry appears twice because "Save Changes & Exit" resets only if a changed setting
    // needs it. Discarding drops even such a change and boots on, while "Discard Changes & Reset"
    // resets in any case.
    const struct {
        const char* entry;
        bool needs_reset;
        int stored;
        bool resets;
    } cases[] = {
        {"Save Changes & Exit", false, 1, false},
        {"Save Changes & Exit", true, 1, true},
        {"Discard Changes & Exit", true, 0, false},
        {"Discard Changes & Reset", false, 0, true},
    };
    for (const auto& way : cases) {
        SCOPED_TRACE(way.entry);
        // Boot options live in the same store, so they are added again after it is emptied.
        // Without this a Fast Boot stored by one round would be found by the next.
        machine.nvram.variables.clear();
        Restart();
        booted.clear();
        AddBootOption(1, u"Disk");
        SetBootOrder({1});
        EnterSetup();
        EnableFastBoot();
        if (way.needs_reset) {
            Open({"Tuning"});
            Choose("Overclock Tuner", "Manual");
        }
        RunExitEntry(way.entry);
        ASSERT_TRUE(machine.processor.RunToEnd());
        EXPECT_EQ(StoredFastBoot(), way.stored);
        EXPECT_EQ(machine.processor.reset.has_value(), way.resets);
        // Each way ends in one of two outcomes: a reset with nothing booted, or the disk booted
        // without a reset.
        EXPECT_EQ(booted.empty(), way.resets);
    }
}

TEST_F(SavingTest, SaveAndExitWritesTheStartPagesLayoutBeforeTheSettings) {
    EnterSetup();
    EnableFastBoot();
    // Drops the writes made while setup was starting, so that the order below is that of the save
    // alone.
    machine.nvram.writes.clear();
    RunExitEntry("Save Changes & Exit");
    std::vector<std::u16string> names;
    for (const FakeNvram::Variable& write : machine.nvram.writes) {
        names.push_back(write.name.Name);
    }
    const auto layout = std::ranges::find(names, u"FPLayoutOrder");
    const auto settings = std::ranges::find(names, std::u16string(kSetupVariable.Name));
    // Both names must be found before they are compared: a missing settings write would give the
    // end iterator, and the comparison would pass.
    ASSERT_NE(layout, names.end());
    ASSERT_NE(settings, names.end());
    EXPECT_LT(layout, settings);
}

TEST_F(SavingTest, EscDiscardsAndLeadsToTheStartPage) {
    // The plugin is a plain function pointer, so its lambda cannot capture; the flag is static and
    // is set back by hand.
    static bool at_start_page;
    at_start_page = false;
    EnterSetup();
    gSetupPlugins.ShowStartPage = +[] { at_start_page = true, GoBack(); };
    EnableFastBoot();
    Press(SCAN_ESC);
    // Cancel keeps both the page and the edit; only the second, confirmed Esc discards it.
    Click("Cancel");
    EXPECT_EQ(ValueOf("Fast Boot"), "Enabled");
    Press(SCAN_ESC);
    Press(kEnter);
    EXPECT_TRUE(at_start_page);
    EXPECT_EQ(ValueOf("Fast Boot"), "Disabled");
}

TEST_F(SavingTest, ARequestedPowerCycleGoesThroughTheResetPort) {
    EnterSetup();
    // No setting is changed here. F10 and Enter still lead to a reset, and the value already in
    // the port decides which kind.
    machine.hardware.ports[kResetControlPort] = kResetFull;
    Press(SCAN_F10);
    Press(kEnter);
    EXPECT_THAT(machine.hardware.port_writes, Contains(FakeHardware::PortWrite{kResetControlPort, 0x0E}));
}

TEST_F(SavingTest, RestartMarkersOpenTheirToolsOnce) {
    static std::vector<std::string> opened;
    opened.clear();
    // The two markers are stored with different attributes; clearing the first must not change its
    // own.
    machine.nvram.Set(kWizardRaidMarker, {1}, kPersistentBootOnly);
    machine.nvram.Set(kSecureEraseMarker, {1});
    ASSERT_EQ(LoadDriver(), EFI_SUCCESS);
    gSetupPlugins.OpenRaidWizard = +[] { opened.push_back("wizard"); };
    gSetupPlugins.ResumeSecureErase = +[] { opened.push_back("erase"); };
    StartBootFlow();
    WaitForPage();
    EXPECT_THAT(opened, ElementsAre("wizard", "erase"));
    // A used marker is set to 0 rather than deleted, so the next start finds nothing to resume.
    EXPECT_EQ(machine.nvram.Get(kWizardRaidMarker), Bytes{0});
    EXPECT_EQ(machine.nvram.AttributesOf(kWizardRaidMarker), kPersistentBootOnly);
    EXPECT_EQ(machine.nvram.Get(kSecureEraseMarker), Bytes{0});
}

TEST_F(SavingTest, SetupThatCannotLoadItsFormsGivesWayToTheBoot) {
    AddBootOption(1, u"Disk");
    SetBootOrder({1});
    // Delete asks for setup, so the boot below happens although setup was wanted.
    machine.keyboard.Press(SCAN_DELETE);
    ASSERT_EQ(LoadDriver(), EFI_SUCCESS);
    // Without notifications the forms cannot follow the HII database, so they are not loaded.
    static_cast<EFI_HII_DATABASE_PROTOCOL&>(machine.hii).RegisterPackageNotify = RefuseNotifications;
    StartBootFlow();
    EXPECT_TRUE(machine.processor.RunUntil([this] { return !booted.empty(); }));
    EXPECT_EQ(booted, std::vector<UINT16>{1});
    EXPECT_FALSE(gRun.CurrentPage);
}

}  // namespace
