// NVRAM that an operating system has filled with anything, and NVRAM that refuses to be written.

#include <random>

#include "boot/post/restart_markers.h"
#include "engine/engine_state.h"
#include "tests/support/setup_test.h"
#include "tools/fans/fan_settings.h"

namespace {

using testing::Contains;
using testing::HasSubstr;
using Variable = FakeNvram::Variable;

// Four of the variables below share this GUID and differ only in name.
constexpr EFI_GUID kMarkerGuid = Guid("4034591C-48EA-4CDC-864F-E7CB61CFD0F2");

// The board's variables that a save does not always write, each in a shape its reader accepts.
const std::vector<Variable> kOtherVariables = {
    {{u"PlatformLang", kGlobalVariableGuid}, kPersistentRuntime, {'f', 'r', '-', 'F', 'R', 0}},
    {{u"BootNext", kGlobalVariableGuid}, kPersistentRuntime, {2, 0}},
    {{u"DriverOrder", kGlobalVariableGuid}, kPersistentRuntime, {}},
    {{u"LegacyDevOrder", Guid("A56074DB-65FE-45F7-BD21-2D2BDD8E9652")}, kPersistentRuntime, {}},
    {{u"DefaultLegacyDevOrder", Guid("3C4EAD08-45AE-4315-8D15-A60EAA8CAF69")}, kPersistentRuntime, {}},
    {{u"DefaultDriverOrder", Guid("DE788BED-B6E2-4290-BDC8-2ABB65D62178")}, kPersistentRuntime, {}},
    {{u"PinFav", kMarkerGuid}, kPersistentRuntime, {1, 0, 2, 0, 3, 0}},
    {{u"CheckFavDelAll", kMarkerGuid}, kPersistentRuntime, {1}},
    {{u"BiosEventLog", kMarkerGuid},
     kPersistentRuntime,
     ByteWriter().String16(u"Fast Boot [Disabled]->[Enabled]").Take()},
    {{u"FTMActiveFlag", kMarkerGuid}, kPersistentRuntime, {2}},
    {{u"FPLayoutOrder", Guid("4DB88A62-6721-47A0-9082-280B00323594")},
     kPersistentRuntime,
     {9, 0, 8, 0, 7, 0, 6, 0, 5, 0}},
    {{kWizardRaidMarker.Name, kWizardRaidMarker.Guid}, kPersistentRuntime, {1}},
    {{kFirmwareUpdateMarker.Name, kFirmwareUpdateMarker.Guid}, kPersistentRuntime, {0}},
    {{kSecureEraseMarker.Name, kSecureEraseMarker.Guid}, kPersistentRuntime, {0}},
    {{u"CMOSfailflag", Guid("C89DC9C7-5105-472C-A743-B1621E142B41")}, kPersistentRuntime, {0, 0}},
    {{u"TPMBootFlow", Guid("B6460A49-0AC1-484F-AE58-F16EB239DB3D")}, kPersistentRuntime, {0, 0, 0, 0}},
    {{u"SetUpdateCountVar", Guid("81C76078-BFDE-4368-9790-570914C01A65")}, kPersistentRuntime, {3, 0, 0, 0}},
    {{u"ForceCsmEnable", kSetupGuid}, kPersistentRuntime, {1}},
    {{kFanCalibrateDataVariable.Name, kFanCalibrateDataVariable.Guid}, kPersistentBootOnly, {20, 20, 30, 30}},
    {{kSetupHwmFeaturesVariable.Name, kSetupHwmFeaturesVariable.Guid}, kPersistentRuntime, Bytes(7, 0)},
    {{u"OemBadges", Guid("5E0C1D57-93B4-4F0A-8C62-7A41B0D6E219")}, kPersistentRuntime, Bytes(28, 0)},
    {{u"RaidVolumes", Guid("D37BCD57-ABA1-44E6-A92C-898B158F2F59")}, kPersistentRuntime, {0, 0, 0, 0, 0, 0, 0, 0}},
    {{u"DefaultBootOrder", Guid("45CF35F6-0D6E-4D04-856A-0370A5B16F53")}, kPersistentRuntime, {2, 0, 1, 0}},
    {{u"DisabledDevs", Guid("B4909CF3-7B93-4751-9BD8-5BA8220B9BB2")}, kPersistentRuntime, {0, 0}},
};

// Fixture that makes NVRAM the way a board would, by going through the setup and saving, and then
// hands copies of it back to as many power-ons as a test needs.
class DamagedStorage : public SetupTest {
protected:
    void AddLoaders() {
        AddBootOption(1, u"First");
        AddBootOption(2, u"Second");
    }

    // What a board holds after some use.
    std::vector<Variable> UsedNvram() {
        // The loaders and the timeout have to be there before the setup is entered, so that the
        // save sees them as part of the board's state. Power Saving Mode ends up Enabled, which
        // lets a later save to Disabled count as a change.
        AddLoaders();
        SetTimeout(1);
        EnterSetup();
        Open({"Tuning"});
        Choose("Power Saving Mode", "Enabled");
        SaveAndReset();
        return machine.nvram.Persistent();
    }

    // When refused. The counter of saves is the platform's own statistic.
    bool WouldLoseSomething(const Variable& write) const {
        // A refused write matters only if it is non-volatile and would change what is stored. A
        // variable that does not exist compares as empty, so writing nothing to a missing name is
        // no loss either.
        return (write.attributes & EFI_VARIABLE_NON_VOLATILE) && write.name.Name != u"SetUpdateCountVar" &&
               machine.nvram.Get(write.name).value_or(Bytes()) != write.data;
    }

    // Taken by value and moved into the machine, so the caller's snapshot stays as it was for the
    // next round. Clearing booted makes any entry found there later belong to this power-on.
    void RestartWith(std::vector<Variable> variables) {
        Restart();
        booted.clear();
        AddLoaders();
        // Has to come last: it replaces whatever the restart and AddLoaders left in NVRAM, so that
        // the machine holds exactly the given variables.
        machine.nvram.variables = std::move(variables);
    }
};

enum class Damage { kMissing, kShort, kOversized, kRandom };

class DamagedVariable : public DamagedStorage, public testing::WithParamInterface<Damage> {};

TEST_P(DamagedVariable, StopsNeitherSetupNorTheBoot) {
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(1);
    const std::vector<Variable> intact = UsedNvram();
    std::vector<Variable> victims = intact;
    for (const Variable& other : kOtherVariables) {
        // A name the save has written already is skipped, so it is damaged once, in the shape the
        // setup itself gave it.
        if (std::ranges::none_of(intact, [&](const Variable& stored) { return stored.name == other.name; })) {
            victims.push_back(other);
        }
    }
    for (const Variable& victim : victims) {
        SCOPED_TRACE(ToUtf8(victim.name.Name));
        Bytes data = victim.data;
        switch (GetParam()) {
        case Damage::kMissing:
            data.clear();
            break;
        case Damage::kShort:
            // Half the size, rounded up: 5 bytes become 3 and 2 become 1, while a single byte
            // stays whole.
            data.resize((data.size() + 1) / 2);
            break;
        case Damage::kOversized:
            // The odd number of added bytes also breaks up arrays of wider elements: the 10 bytes
            // of FPLayoutOrder become 1011, which is no whole number of UINT16.
            data.resize(data.size() + 1001, 0xFF);
            break;
        case Damage::kRandom:
            // Only the content changes here. The size stays right, so a check of the size alone
            // lets the variable through.
            std::ranges::generate(data, [&] { return static_cast<UINT8>(random()); });
            // Random passwords are passwords, and lock the machine as they should.
            if (victim.name.Name == kEngineVariable.Name) {
                // Everything but the last byte is zeroed, and that one keeps its random value. The
                // data must not be empty, or size() - 1 would wrap around.
                std::fill_n(data.begin(), data.size() - 1, 0);
            }
        }
        // Each victim starts from the intact snapshot, so damage never adds up and a failure
        // points to the one variable named in the trace.
        RestartWith(intact);
        machine.nvram.Set(victim.name, data, victim.attributes);
        // A fatal failure inside EnterSetup only leaves that helper. Without the macro the test
        // would carry on with a setup that never opened.
        ASSERT_NO_FATAL_FAILURE(EnterSetup());
        QuitSetup();
        EXPECT_TRUE(machine.processor.RunUntil([this] { return !booted.empty(); }));
    }
}

INSTANTIATE_TEST_SUITE_P(Each, DamagedVariable,
                         testing::Values(Damage::kMissing, Damage::kShort, Damage::kOversized, Damage::kRandom));

// Repeats one and the same save, refusing its first write that matters, then its second and so on.
// The loop ends with the round in which there was no such write left to refuse.
TEST_F(DamagedStorage, EachRefusedWriteOfASaveIsShownAndLosesNothing) {
    const std::vector<Variable> before = UsedNvram();
    for (size_t failing = 0;; ++failing) {
        RestartWith(before);
        EnterSetup();
        Open({"Tuning"});
        Choose("Power Saving Mode", "Disabled");
        Open({"Boot"});
        Enter("Boot Delay (s)", u"7");
        Choose("Boot Option #1", "Second");
        Press(SCAN_F10);
        std::optional<Variable> refused;
        // The lambda's own count starts at 0 for each save and rises only for writes that matter.
        // With failing at 1 the first of them passes, the second is refused and the later ones
        // pass again. It relies on the write in question being already at the back of the list of
        // writes.
        machine.nvram.refuse = [&, seen = size_t{0}](const VariableName& name) mutable {
            if (!WouldLoseSomething(machine.nvram.writes.back()) || seen++ != failing) {
                return false;
            }
            // The old content is noted here, before the save can go on, to be compared once the
            // message is up.
            refused = {name, machine.nvram.AttributesOf(name), machine.nvram.Get(name).value_or(Bytes())};
            return true;
        };
        // F10 was pressed before the refusal was installed, so only the confirmed save meets it.
        Press(kEnter);
        machine.processor.RunFor(1s);
        // The lambda refers to locals of this round, so it must be gone before they are.
        machine.nvram.refuse = nullptr;
        if (!refused) {
            // Three settings were changed, so rounds 0, 1 and 2 at least must each have found a
            // write to refuse.
            EXPECT_GE(failing, 3u);
            EXPECT_EQ(machine.processor.reset, EfiResetWarm);
            return;
        }
        SCOPED_TRACE(ToUtf8(refused->name.Name));
        EXPECT_FALSE(machine.processor.reset);
        EXPECT_NE(gRun.ShownPage, gRun.CurrentPage) << "no message";
        EXPECT_EQ(machine.nvram.Get(refused->name).value_or(Bytes()), refused->data);
    }
}

// A screenshot, a profile and the settings as text, each with one write after the other refused, until all go through.
TEST_F(DamagedStorage, EachRefusedFileWriteIsShownAndLosesNoFile) {
    FakeFileSystem& drive = machine.AddUsbDrive();
    // Two of the old files bear the name A that the saves below type, so the test also sees
    // whether a failed save harms a file of that name.
    const std::pair<std::u16string, Bytes> old_files[] = {
        {u"\\A.CMO", Bytes(5'000, 0xAA)}, {u"\\A_setting.txt", Bytes(2'000, 0x66)}, {u"\\OLD.BMP", Bytes(3'000, 0x55)}};
    for (const auto& [path, content] : old_files) {
        drive.AddFile(path, content);
    }
    size_t writes = 0;
    size_t failing = 0;
    // Reads both counters by reference, so the loop below picks the write to refuse just by
    // setting them.
    drive.refuse_write = [&] { return writes++ == failing; };
    EnterSetup();

    constexpr char kProfileNotSaved[] = "ORVA User Profile failed to save the profile.";
    constexpr char kProfileSaved[] = "BIOS settings saved successfully!";
    struct Save {
        const char* what;
        Key key;
        std::u16string_view name;
        const char* failed;
        const char* saved;
    };
    const Save saves[] = {
        {"screenshot", SCAN_F12, {}, "Screen Capture Failed", "Image saved in"},
        {"profile", SCAN_F2, u"A", kProfileNotSaved, kProfileSaved},
        {"settings as text", {SCAN_F2, EFI_LEFT_CONTROL_PRESSED}, u"A", kProfileNotSaved, kProfileSaved},
    };
    for (const Save& save : saves) {
        SCOPED_TRACE(save.what);
        if (!save.name.empty() && !Shows("ORVA User Profile")) {
            Open({"Tool", "ORVA User Profile"});
        }
        for (failing = 0;; ++failing) {
            SCOPED_TRACE(failing);
            std::vector<std::pair<std::u16string, std::optional<Bytes>>> before;
            for (const std::u16string& path : drive.Files()) {
                before.emplace_back(path, drive.Content(path));
            }
            // Reset right before the save, so that its first write is number 0.
            writes = 0;
            Press(save.key);
            Type(save.name);
            Press(kEnter);
            // The write to refuse never came, so the save is complete. One of 3 writes fails in
            // rounds 0 to 2 and ends here in round 3, with writes and failing both 3.
            if (writes <= failing) {
                EXPECT_THAT(Texts(), Contains(HasSubstr(save.saved)));
                EXPECT_GE(failing, 1u);
                Press(kEnter);
                break;
            }
            EXPECT_THAT(Texts(), Contains(HasSubstr(save.failed)));
            Press(kEnter);
            // With the number of files unchanged and each old one found intact, a partly written
            // new file cannot have been left behind either.
            EXPECT_EQ(drive.Files().size(), before.size());
            for (const auto& [path, content] : before) {
                EXPECT_EQ(drive.Content(path), content) << ToUtf8(path);
            }
            if (HasFailure()) {
                return;
            }
        }
    }
}

}  // namespace
