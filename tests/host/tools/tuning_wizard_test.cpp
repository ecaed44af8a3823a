#include <set>

#include "board/modules/raid/raid_volumes.h"
#include "boot/post/restart_markers.h"
#include "boot/services/setup_services.h"
#include "engine/engine_state.h"
#include "engine/hii_strings.h"
#include "languages.h"
#include "platform/device_path.h"
#include "platform/modules/tuning_estimate.h"
#include "platform/services.h"
#include "platform/setup_bytes.h"
#include "platform/text.h"
#include "setup/plugins.h"
#include "setup/string_printf.h"
#include "string_ids.h"
#include "tests/support/setup_test.h"
#include "tools/choice_tile.h"

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace {

class WizardTest : public SetupTest {
protected:
    void ClickThrough(std::initializer_list<std::string_view> texts) {
        for (const std::string_view text : texts) {
            Click(text);
        }
    }

    void ExpectReset() {
        ASSERT_TRUE(machine.processor.RunToEnd());
        EXPECT_EQ(machine.processor.reset, EfiResetWarm);
        Restart();
    }

    static std::vector<UINT8> AnswersIn(ByteSpan setup) {
        return {setup[kSetupTuningAnswers], setup[kSetupTuningAnswers + 1]};
    }
};

TEST_F(WizardTest, OnlyYesStoresTheAnswersAndTunes) {
    ASSERT_NO_FATAL_FAILURE(EnterSetup());
    Press(SCAN_F11);
    SavePicture("wizard_analysis");
    EXPECT_THAT(Texts(), Not(Contains(HasSubstr("Freq:"))));
    machine.processor.RunFor(2s);
    EXPECT_THAT(Texts(), Contains(HasSubstr("Freq: 3600 MHz")));
    SavePicture("wizard_system");
    ClickThrough({"Next", "Gaming/Media Editing"});
    SavePicture("wizard_scenario");
    ClickThrough({"Next", "Water cooler"});
    SavePicture("wizard_cooler");
    Click("Next");
    SavePicture("wizard_estimate");
    EXPECT_TRUE(Shows("17% up\n"));
    EXPECT_TRUE(Shows("20% up\n"));
    // The question has a string of its own, which other modules may change.
    SetPackageString(gEngineHiiHandle, kStrWizardApplyNote, u"Tune now?");
    Click("Next");
    EXPECT_TRUE(Shows("Tune now?"));
    Click("No");
    EXPECT_EQ(gRun.ShownPage, gRun.CurrentPage);
    EXPECT_THAT(AnswersIn(FindCachedVariable(kSetupVariable.Name, kSetupGuid)), ElementsAre(0, 0));

    Press(SCAN_F11);
    EXPECT_THAT(Texts(), Contains(HasSubstr("Freq:")));
    ClickThrough({"Next", "Next", "Next", "Next", "Yes"});
    ASSERT_NO_FATAL_FAILURE(ExpectReset());
    EXPECT_THAT(AnswersIn(*ReadVariable(kSetupVariable)), ElementsAre(2, 2));

    ASSERT_NO_FATAL_FAILURE(EnterSetup());
    EXPECT_TRUE(Shows("4200 MHz"));
}

TEST_F(WizardTest, TheKeysAloneWalkThePanes) {
    ASSERT_NO_FATAL_FAILURE(EnterSetup());
    Press(SCAN_F11);
    machine.processor.RunFor(2s);
    std::vector<std::string> focus{Focused()};
    for (const Key key : {kEnter, Key(SCAN_RIGHT), kEnter, Key(CHAR_TAB)}) {
        Press(key);
        focus.push_back(Focused());
    }
    EXPECT_THAT(focus, ElementsAre("Next", "", "", "", "Next"));
}

// The other panes stay on the page, hidden; End and Home must not reach into them.
TEST_F(WizardTest, HomeAndEndStayOnTheShownPane) {
    ASSERT_NO_FATAL_FAILURE(EnterSetup());
    Press(SCAN_F11);
    machine.processor.RunFor(2s);
    for (const Key key : {Key(SCAN_END), Key(SCAN_HOME)}) {
        Press(key);
        const SETUP_ITEM* focused = FindFocusedItem(*gRun.ShownPage);
        ASSERT_TRUE(focused);
        for (const SETUP_ITEM* item = focused; item; item = item->Parent) {
            EXPECT_TRUE(!item->Node() || item->Node()->IsVisible()) << std::hex << item->Key;
        }
    }
    EXPECT_EQ(Focused(), "Next");
}

TEST_F(WizardTest, WithoutTheBoardsModuleThereIsNoEstimateAndNoReset) {
    ASSERT_NO_FATAL_FAILURE(EnterSetup());
    UninstallProtocol(TUNING_ESTIMATE_PROTOCOL::kGuid, LocateProtocol<TUNING_ESTIMATE_PROTOCOL>(),
                      LocateHandles(TUNING_ESTIMATE_PROTOCOL::kGuid).at(0));
    Press(SCAN_F11);
    ClickThrough({"Next", "Next", "Next"});
    EXPECT_EQ(std::ranges::count(Texts(), "N/A"), 2);
    ClickThrough({"Next", "Yes"});
    EXPECT_TRUE(Shows("Hardware Monitor"));
}

TEST_F(WizardTest, WithoutARaidDriverTheTabRestartsIntoItself) {
    ASSERT_NO_FATAL_FAILURE(EnterSetup());
    gSetupPlugins.OpenRaidWizard();
    Settle();
    SavePicture("raid_enable");
    ClickThrough({"Yes", "Yes"});
    ASSERT_NO_FATAL_FAILURE(ExpectReset());
    PowerOn();
    ASSERT_NO_FATAL_FAILURE(WaitForPage());
    EXPECT_TRUE(Shows("SATA mode"));
    EXPECT_EQ(ReadVariableAs<UINT8>(kWizardRaidMarker), 0);
}

// Stands between the wizard and the board's RAID driver.
struct Spy {
    const EFI_HII_CONFIG_ACCESS_PROTOCOL* Driver = nullptr;
    std::vector<EFI_QUESTION_ID> Questions;
    std::function<bool(EFI_QUESTION_ID)> Intercept;
} gSpy;

EFI_STATUS EFIAPI SpyCallback(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, EFI_BROWSER_ACTION action,
                              EFI_QUESTION_ID question, UINT8 type, EFI_IFR_TYPE_VALUE* value,
                              EFI_BROWSER_ACTION_REQUEST* request) {
    gSpy.Questions.push_back(question);
    if (gSpy.Intercept && gSpy.Intercept(question)) {
        return EFI_SUCCESS;
    }
    return gSpy.Driver->Callback(gSpy.Driver, action, question, type, value, request);
}

class RaidWizardTest : public WizardTest {
protected:
    void OpenRaidTab() {
        WriteVariableAs<UINT8>(kWizardRaidMarker, kPersistentBootOnly, 1);
        PowerOn();
        ASSERT_NO_FATAL_FAILURE(WaitForPage());
        const EFI_HANDLE handle = DevicePath()
                                      .AppendRecord(VENDOR_DEVICE_PATH{.Guid = raid_form::kDriverNode})
                                      .Locate(EFI_HII_CONFIG_ACCESS_PROTOCOL::kGuid);
        auto* driver = HandleProtocol<EFI_HII_CONFIG_ACCESS_PROTOCOL>(handle);
        ASSERT_TRUE(driver);
        gSpy = {driver};
        spy_ = {driver->ExtractConfig, driver->RouteConfig, SpyCallback};
        gBS->ReinstallProtocolInterface(handle, &EFI_HII_CONFIG_ACCESS_PROTOCOL::kGuid, driver, &spy_);
    }

    static std::span<UINT8> Config() {
        return FindCachedVariable(raid_form::kConfigVariable.Name, raid_form::kPackageList);
    }
    // The string's texts in the languages of the package.
    static std::set<std::string> Everywhere(EFI_STRING_ID id) {
        std::set<std::string> texts;
        for (const char* language : kLanguageTags) {
            texts.insert(Narrow(GetHiiString(gEngineHiiHandle, id, Widen(language)).value_or(u"(none)")));
        }
        return texts;
    }
    static auto DiskRows() {
        return std::ranges::count_if(Texts(), [](auto& text) { return text.find(" GB, ") != std::string::npos; });
    }

private:
    EFI_HII_CONFIG_ACCESS_PROTOCOL spy_{};
};

TEST_F(RaidWizardTest, ThreeSataDisksMakeARaid5AfterTwoConfirmations) {
    ASSERT_NO_FATAL_FAILURE(OpenRaidTab());
    SavePicture("raid_ports");
    Click("Next");
    EXPECT_EQ(DiskRows(), 1);
    EXPECT_FALSE(Find("Next").Widget->IsOperable());
    ClickThrough({"Back", "SATA mode", "Next"});
    SavePicture("raid_disks");
    EXPECT_EQ(DiskRows(), 3);
    EXPECT_FALSE(Shows("RAID Volume info"));

    // Neither the disabled level nor the initial RAID 0 is what Next goes on with.
    Click("Next");
    SavePicture("raid_function");
    ClickThrough({"Next", "Easy Backup (RAID10)"});
    SavePicture("raid_backup");
    Click("Next");
    EXPECT_EQ(DiskRows(), 2);
    ClickThrough({"Yes", "Cancel"});
    EXPECT_THAT(gSpy.Questions, Not(Contains(0x8009)));

    ClickThrough({"Back", "Super Speed", "Next", "Super Speed (RAID 5)"});
    SavePicture("raid_speed");
    Click("Next");
    SavePicture("raid_confirm");
    EXPECT_THAT(Everywhere(kStrRaidConfirmMessage), ElementsAre(Narrow(GetEngineString(kStrRaidFirstWarning))));
    Click("Yes");
    EXPECT_THAT(Everywhere(kStrRaidConfirmMessage), ElementsAre(Narrow(GetEngineString(kStrRaidSecondWarning))));
    EXPECT_TRUE(Shows(Narrow(GetEngineString(kStrRaidSecondWarning))));
    gSpy.Questions.clear();
    Click("Yes");
    SavePicture("raid_result");
    EXPECT_THAT(gSpy.Questions, ElementsAre(0x8019, 0x8119, 0x8219, 0x8319, 0x8009, 0x800A, 0x800A, 0x8032, 0x8032,
                                            0x8232, 0x8232, 0x8332, 0x8332, 0x8124, 0x8011, 0x8021, 0x8221, 0x8321));
    EXPECT_EQ(Config()[35], 4);
    EXPECT_THAT(Bytes(&Config()[45], &Config()[51]), ElementsAre(2, 0, 2, 2, 0, 0));
    EXPECT_TRUE(Shows("Volume: Volume1\nRAID Level: RAID 5\nSize: 500 GB"));
    EXPECT_THAT(Everywhere(kStrRaidVolumeFacts), ElementsAre("Volume: Volume1\nRAID Level: RAID 5\nSize: 500 GB"));
    ClickThrough({"Yes", "Ok"});
    ExpectReset();
}

// Both tabs are containers of the wizard's one page, and their panes are found there by their keys.
TEST_F(RaidWizardTest, TheRaidPanesAreShownAndHiddenInTheWizardsOnePage) {
    constexpr UINT32 kRaidContainer = 0xD808;
    constexpr UINT32 kOcContainer = 0xD809;
    constexpr UINT32 kRaidPanes[] = {0xD84F, 0xD871, 0xD85D, 0xD882, 0xD895, 0xD8A9};
    ASSERT_NO_FATAL_FAILURE(OpenRaidTab());
    const ItemRef page = gRun.ShownPage;
    const auto shown = [&page](UINT32 key) {
        const SETUP_ITEM* item = FindItemByKey(*page, key);
        return item && item->Node() && item->Node()->IsVisible();
    };
    const auto shown_panes = [&] {
        std::vector<UINT32> keys;
        std::ranges::copy_if(kRaidPanes, std::back_inserter(keys), shown);
        return keys;
    };
    const SETUP_ITEM* raid = FindItemByKey(*page, kRaidContainer);
    ASSERT_TRUE(raid);
    for (const UINT32 pane : kRaidPanes) {
        EXPECT_TRUE(FindItemByKey(*raid, pane)) << std::hex << pane;
    }
    EXPECT_TRUE(shown(kRaidContainer));
    EXPECT_FALSE(shown(kOcContainer));
    EXPECT_THAT(shown_panes(), ElementsAre(0xD871));

    // The disks pane's heading is a string of its own, which other modules may change.
    SetPackageString(gEngineHiiHandle, kStrRaidDisksHeading, u"Disks");
    ClickThrough({"SATA mode", "Next"});
    EXPECT_THAT(shown_panes(), ElementsAre(0xD85D));
    EXPECT_TRUE(Shows("Disks"));
    EXPECT_EQ(DiskRows(), 3);
    ClickThrough({"Back", "PCIE mode", "Next"});
    EXPECT_EQ(DiskRows(), 1) << "the list is made anew";
    ClickThrough({"Back", "SATA mode", "Next", "Next", "Super Speed", "Next"});
    EXPECT_THAT(shown_panes(), ElementsAre(0xD8A9));
    const auto operable = [](std::string_view tile) { return ButtonOfTile(*Find(tile).Parent).Widget->IsOperable(); };
    EXPECT_TRUE(operable("Super Speed (RAID 5)"));
    ClickThrough({"Back", "Easy Backup", "Next"});
    EXPECT_THAT(shown_panes(), ElementsAre(0xD895));
    EXPECT_FALSE(operable("Easy Backup (RAID10)")) << "three disks";
    EXPECT_EQ(gRun.ShownPage, page);
    std::vector<std::string> focus;
    for (int i = 0; i < 5; ++i) {
        Press(Key(CHAR_TAB));
        focus.push_back(Focused());
    }
    EXPECT_THAT(focus, ElementsAre("Back", "Next", "Cancel", "OC", "")) << "the tab bar comes last";

    Click("OC");
    EXPECT_EQ(gRun.ShownPage, page);
    EXPECT_TRUE(shown(kOcContainer));
    EXPECT_FALSE(shown(kRaidContainer));
    EXPECT_TRUE(Shows("Current System Configuration"));
}

TEST_F(RaidWizardTest, NoDiskIsSelectedThatWasNotConfirmed) {
    ASSERT_NO_FATAL_FAILURE(OpenRaidTab());
    ClickThrough({"SATA mode", "Next", "Next", "Next", "Next", "Yes"});
    Config()[offsetof(raid_form::Config, CandidatePorts)] = 0b1100;
    Click("Yes");
    EXPECT_THAT(Texts(), Contains(HasSubstr("Nothing was changed")));
    EXPECT_THAT(Bytes(&Config()[45], &Config()[51]), testing::Each(0));
    EXPECT_THAT(gSpy.Questions, Not(Contains(0x8124)));
}

// Both warnings open on Cancel: a held Enter, which pressed Next, must not go on to answer them and erase the disks.
TEST_F(RaidWizardTest, AHeldEnterAnswersNeitherWarning) {
    ASSERT_NO_FATAL_FAILURE(OpenRaidTab());
    ClickThrough({"SATA mode", "Next", "Next", "Super Speed", "Next", "Next"});
    ASSERT_TRUE(Shows("Yes"));
    Press(kEnter, 3);
    EXPECT_THAT(gSpy.Questions, Not(Contains(raid_form::kCreateVolume)));
    EXPECT_THAT(Bytes(&Config()[45], &Config()[51]), testing::Each(0));
    EXPECT_EQ(Focused(), "Next");
}

TEST_F(RaidWizardTest, ACreationThatMakesNoVolumeIsAnError) {
    ASSERT_NO_FATAL_FAILURE(OpenRaidTab());
    gSpy.Intercept = [](EFI_QUESTION_ID question) { return question == raid_form::kCreateVolume; };
    ClickThrough({"SATA mode", "Next", "Next", "Super Speed", "Next", "Next", "Yes", "Yes"});
    EXPECT_EQ(Config()[68], 64);
    EXPECT_TRUE(Shows("The RAID volume could not be created."));
    Click("Ok");
    EXPECT_EQ(DiskRows(), 3);
}

TEST_F(RaidWizardTest, AnExistingVolumeIsShownAndCanBeDeletedInTheDriversForm) {
    RaidVolumes volumes;
    volumes.Records[1] = {raid_form::kCodeRaid1, 0b0101};
    volumes.Write();
    ASSERT_NO_FATAL_FAILURE(OpenRaidTab());
    ClickThrough({"Next", "RAID Volume info"});
    SavePicture("raid_volumes");
    // The page opens on the first volume there is. Volume 0's form, opened though it has no volume, would show one
    // of no disks and 0 GB, "Normal", under a name that no button of the list has.
    EXPECT_TRUE(Shows("Volume: Volume2\nRAID Level: RAID 1\nSize: 500 GB\nStatus: Normal"));
    EXPECT_THAT(Texts(), Not(Contains(HasSubstr("Volume1"))));
    EXPECT_EQ(DiskRows(), 2);
    ClickThrough({"Ok", "Cancel"});

    Open({"Advanced", "RAID Configuration"});
    SavePicture("raid_form");
    Open({"Volume2, RAID 1, 500 GB", "Delete Volume", "Delete the Volume"});
    EXPECT_EQ(RaidVolumes::Read().Mask(), 0);
    EXPECT_TRUE(Shows("Norvik HD20, 2000 GB, SATA"));
}

// Other modules read the wizard's texts by their ids, in whatever language they ask for.
TEST_F(RaidWizardTest, TheShownTextsAreTheDriversStringsInEveryLanguage) {
    RaidVolumes volumes;
    volumes.Records[1] = {raid_form::kCodeRaid1, 0b0101};
    volumes.Records[3] = {kCodeRaid0, 0b0010};
    volumes.Write();
    ASSERT_NO_FATAL_FAILURE(OpenRaidTab());
    EXPECT_THAT(Everywhere(kStrRaidVolumeName0 + 3), ElementsAre("Volume4"));
    EXPECT_THAT(Everywhere(kStrRaidVolumeDisk0 + 5), ElementsAre("Disk6"));

    // Every disk on the first ports is in a volume; the message that says so goes when a disk is free again.
    Click("Next");
    EXPECT_THAT(Everywhere(kStrRaidDisksMessage), ElementsAre(Narrow(GetEngineString(kStrRaidWelcomeOnlyVolumes))));
    EXPECT_TRUE(Shows(Narrow(GetEngineString(kStrRaidWelcomeOnlyVolumes))));
    ClickThrough({"Back", "SATA mode", "Next"});
    EXPECT_THAT(Everywhere(kStrRaidDisksMessage), ElementsAre(Narrow(GetEngineString(kStrRaidWelcome))));
    EXPECT_TRUE(Shows(Narrow(GetEngineString(kStrRaidWelcome))));
    EXPECT_THAT(Everywhere(kStrRaidPortDisk0 + 3), ElementsAre("Tessera SSD 250 TS250918\n250 GB, SATA"));
    SetPackageString(gEngineHiiHandle, kStrRaidPortDisk0 + 3, u"Another disk");
    ClickThrough({"Back", "SATA mode", "Next"});
    EXPECT_TRUE(Shows("Tessera SSD 250 TS250918\n250 GB, SATA")) << "listing writes the row's string again";

    Click("RAID Volume info");
    EXPECT_THAT(Everywhere(kStrRaidVolumeName0 + 1), ElementsAre("Volume2"));
    EXPECT_THAT(Everywhere(kStrRaidVolumeFacts), ElementsAre(HasSubstr("Volume: Volume2\nRAID Level: RAID 1")));
    EXPECT_THAT(Everywhere(kStrRaidVolumeDisk0 + 2), ElementsAre("Norvik HD20 NK6617Q2\n2000 GB, SATA"));
    // A volume's button is known by its string: 481 + 3 + 31 is 3 modulo 256.
    Click("Volume4");
    EXPECT_THAT(Everywhere(kStrRaidVolumeFacts), ElementsAre(HasSubstr("Volume: Volume4\nRAID Level: RAID 0")));
    EXPECT_TRUE(Shows(Narrow(GetEngineString(kStrRaidVolumeFacts))));
    EXPECT_TRUE(Shows("Halden NV 1000 HNV83052\n1000 GB, PCIe"));
    EXPECT_FALSE(Shows("Norvik HD20 NK6617Q2\n2000 GB, SATA")) << "only the shown volume's disks";
}

}  // namespace
