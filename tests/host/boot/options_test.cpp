#include "boot/options/key_options.h"
#include "boot/options/load_languages.h"
#include "boot/options/option_deletion.h"
#include "boot/options/option_lists.h"
#include "boot/options/option_set.h"
#include "boot/options/order_slots.h"
#include "engine/database/setup_database.h"
#include "engine/device_path_text.h"
#include "engine/engine_state.h"
#include "engine/exit_actions.h"
#include "engine/forms/question.h"
#include "engine/hii_strings.h"
#include "engine/languages.h"
#include "languages.h"
#include "platform/modules/boot_notifications.h"
#include "platform/print.h"
#include "string_ids.h"
#include "tests/host/boot/boot_manager_test.h"
#include "textui/popups/post_popups.h"

namespace {

constexpr UINT16 kOff = 0xFFFF;

class OptionsTest : public BootManagerTest {
protected:
    void AddThreeOptions(const Numbers& order) {
        for (const UINT16 number : {1, 2, 3}) {
            AddBootOption(number, Format(u"Option %d", number));
        }
        SetBootOrder(order);
        LoadOptions();
    }

    static Numbers LoadedNumbers() {
        Numbers numbers;
        for (const BOOT_OPTION_RECORD& record : gBootOptions) {
            numbers.push_back(record.Option);
        }
        return numbers;
    }

    static CONTROL_INFO TemplateFor(UINT32 variable_index) {
        for (const PAGE_INFO& page : gPageList) {
            for (const CONTROL_INFO* control : page.Controls) {
                if (control->VariableIndex == variable_index && control->Type == CONTROL_TYPE_ONE_OF) {
                    return *control;
                }
            }
        }
        ADD_FAILURE() << "no one-of for variable " << variable_index;
        return {};
    }

    static std::vector<std::u16string> Choices(const CONTROL_INFO& control) {
        std::vector<std::u16string> choices;
        const QuestionOptions options = GetOptionList(control);
        for (const QuestionOption& option : options.Items) {
            choices.push_back(Format(u"%x %s", option.Value, *GetHiiString(options.HiiHandle, option.StringId)));
        }
        return choices;
    }
};

TEST_F(OptionsTest, BootOrderEndsUpWithEachOptionOnceAndTheInactiveOnesLast) {
    AddBootOption(1, u"A");
    AddBootOption(2, u"B", nullptr, false);
    AddBootOption(3, u"C");
    SetBootOrder({2, 7, 1, 1});
    machine.nvram.Set(kDriverOptionSet.OrderVariable, {4, 0});
    LoadOptions();

    EXPECT_THAT(Stored(kBootOrderVariable), ElementsAre(1, 3, 2));
    EXPECT_THAT(Cached(VARIABLE_INDEX_BOOT_ORDER), ElementsAre(1, 3, kOff));
    EXPECT_THAT(Stored(kBootOptionSet.CountVariable), ElementsAre(3));
    EXPECT_FALSE(machine.nvram.Get(kDriverOptionSet.OrderVariable));
    EXPECT_THAT(Stored(kDriverOptionSet.CountVariable), ElementsAre(0));
}

TEST_F(OptionsTest, AnOrderAsStoredIsNotWrittenAgain) {
    AddThreeOptions({3, 1, 2});
    const auto writes_of = [this](const VariableId& id) {
        return std::ranges::count(machine.nvram.writes, std::u16string_view(id.Name),
                                  [](const auto& write) { return std::u16string_view(write.name.Name); });
    };
    machine.nvram.writes.clear();
    LoadOptions();
    EXPECT_EQ(writes_of(kBootOrderVariable), 0);
    EXPECT_EQ(writes_of(kDriverOptionSet.OrderVariable), 0);
    EXPECT_EQ(writes_of(kBootOptionSet.CountVariable), 1);

    // Other attributes, or other numbers, are written as before.
    machine.nvram.Set(kBootOrderVariable, ContentBytes(Numbers{3, 1, 2}), kPersistentBootOnly);
    LoadOptions();
    EXPECT_EQ(writes_of(kBootOrderVariable), 1);
    machine.nvram.Set(kBootOrderVariable, ContentBytes(Numbers{3, 1, 1, 2}));
    machine.nvram.Set(kDriverOptionSet.OrderVariable, {4, 0});
    LoadOptions();
    EXPECT_THAT(Stored(kBootOrderVariable), ElementsAre(3, 1, 2));
    EXPECT_FALSE(machine.nvram.Get(kDriverOptionSet.OrderVariable));
}

TEST_F(OptionsTest, OptionsAreKnownByTheirNamesAndLoadedOnce) {
    const Bytes option = EFI_LOAD_OPTION{.Name = u"A"}.Encode();
    for (const CHAR16* name : {u"boot000a", u"BOOT000A", u"Boot00G1", u"Boot00001", u"BootFFFF", u"BootFFFE"}) {
        machine.nvram.Set({name, kGlobalVariableGuid}, option);
    }
    // Another vendor's variable of an option's name stands for the global one: Boot0005 does not exist, and Driver0002
    // is not loaded twice.
    machine.nvram.Set({u"Boot0005", kSetupGuid}, option);
    machine.nvram.Set({u"Driver0002", kGlobalVariableGuid}, option);
    machine.nvram.Set({u"Driver0002", kSetupGuid}, option);
    LoadOptions();

    EXPECT_THAT(LoadedNumbers(), ElementsAre(0xA, 0xFFFF, 0xFFFE));
    EXPECT_EQ(gBootDisabledNumber, 0xFFFD);
    EXPECT_THAT(Stored(kDriverOptionSet.OrderVariable), ElementsAre(2));
    EXPECT_EQ(gDriverDisabledNumber, 0xFFFF);
}

TEST_F(OptionsTest, DamagedOptionsAreSkipped) {
    const EFI_LOAD_OPTION good{.Name = u"A", .DevicePath = PciPath({})};
    const Bytes whole = good.Encode();
    UINT16 number = 0;
    for (size_t size = 1; size < whole.size(); ++size) {
        machine.nvram.Set(BootOptionVariable(++number), ByteSpan(whole).first(size));
    }
    Bytes endless = whole;
    Store<UINT16>(endless, whole.size() - good.DevicePath.bytes().size() + 2, 0);
    machine.nvram.Set(BootOptionVariable(++number), endless);
    SetOption(0, good);
    LoadOptions();

    EXPECT_THAT(Stored(kBootOrderVariable), ElementsAre(0));
}

TEST_F(OptionsTest, NothingLoadsWithoutUnicodeCollation) {
    AddBootOption(1, u"A");
    machine.handles.RemoveAll(EFI_UNICODE_COLLATION_PROTOCOL::kGuid);
    EXPECT_EQ(LoadBootOptions(), EFI_NOT_FOUND);
    EXPECT_THAT(gBootOptions, IsEmpty());
}

TEST_F(OptionsTest, AnExternalBootLoadsOneOptionAndCannotLoseTheOthers) {
    WriteStoredBootFlow(BOOT_FLOW_EXTERNAL_BOOT);
    SetBootOrder({3, 1});
    BuildVariableCache();
    AddThreeOptions({3, 1});
    EXPECT_THAT(LoadedNumbers(), ElementsAre(3));
    EXPECT_EQ(SaveAllVariables(), EFI_SUCCESS);
    EXPECT_THAT(Stored(kBootOrderVariable), ElementsAre(3, 1));

    CompleteBootOptions();
    EXPECT_THAT(Stored(kBootOrderVariable), ElementsAre(3, 1, 2));
}

TEST(OrderSlots, KeepEachValueOnceAndTheDisabledSlotsLast) {
    const struct {
        Numbers before;
        size_t slot;
        UINT16 value;
        Numbers after;
    } kCases[] = {
        {{1, 2, 3, kOff}, 0, kOff, {2, 3, kOff, kOff}},
        {{2, 3, kOff, kOff}, 3, 1, {2, 3, 1, kOff}},
        {{1, 2, 3, kOff}, 0, 3, {3, 2, 1, kOff}},
        {{1, 2, 3, kOff}, 3, 1, {2, 3, 1, kOff}},
        {{1, 2, kOff}, 1, 4, {1, 4, kOff}},
        {{kOff, 1, 2}, 0, 1, {kOff, 1, 2}},
    };
    for (auto [order, slot, value, expected] : kCases) {
        AssignOrderSlot(order, slot, value, kOff);
        EXPECT_EQ(order, expected);
    }
}

TEST_F(OptionsTest, DisablingASlotStoresTheOptionInactiveAndLast) {
    AddThreeOptions({1, 2, 3});
    EXPECT_EQ(SetSlot(VARIABLE_INDEX_BOOT_ORDER, 6, 1), EFI_INVALID_PARAMETER);
    // A wider write sets the slot by its first 16 bits.
    const UINT32 wide = 0xABCD0000 | kOff;
    ASSERT_EQ(SetCachedValue(VARIABLE_INDEX_BOOT_ORDER, 0, sizeof(wide), &wide), EFI_SUCCESS);
    ASSERT_EQ(SaveAllVariables(), EFI_SUCCESS);
    ASSERT_EQ(SaveAllVariables(), EFI_SUCCESS);

    EXPECT_THAT(Stored(kBootOrderVariable), ElementsAre(2, 3, 1));
    EXPECT_FALSE(EFI_LOAD_OPTION::Read(BootOptionVariable(1))->IsActive());
    EXPECT_EQ(machine.handles.CountInstalls(kBootOrderChangedGuid), 1u);
}

TEST_F(OptionsTest, AFailedWriteIsReportedAndTheRestIsStillSaved) {
    AddThreeOptions({1, 2, 3});
    SetSlot(VARIABLE_INDEX_BOOT_ORDER, 0, kOff);
    machine.nvram.refuse = [](const VariableName& variable) { return variable.Name == u"Boot0001"; };
    EXPECT_TRUE(EFI_ERROR(SaveAllVariables()));
    EXPECT_THAT(Stored(kBootOrderVariable), ElementsAre(2, 3, 1));
}

TEST_F(OptionsTest, HiddenOptionsStayLastAndOutOfTheLists) {
    gHideHiddenOptions = true;
    SetOption(1, {.Attributes = LOAD_OPTION_ACTIVE | LOAD_OPTION_HIDDEN, .Name = u"Hidden"});
    SetOption(2, {.Name = u"B"});
    SetOption(3, {.Name = u"C"});
    LoadOptions();
    EXPECT_THAT(Stored(kBootOrderVariable), ElementsAre(2, 3, 1));

    SetSlot(VARIABLE_INDEX_BOOT_ORDER, 0, kOff);
    EXPECT_THAT(Cached(VARIABLE_INDEX_BOOT_ORDER), ElementsAre(3, kOff, 1));
    CONTROL_INFO control = TemplateFor(VARIABLE_INDEX_BOOT_ORDER);
    BuildBootOptionOneOfList(control, 0);
    EXPECT_THAT(Choices(control), ElementsAre(u"2 B", u"3 C", u"FFFF Disabled"));
}

TEST_F(OptionsTest, ADeletionReachesNvramOnlyWithTheSave) {
    AddThreeOptions({2, 1, 3});
    ASSERT_EQ(DeleteBootOption(2), EFI_SUCCESS);
    EXPECT_THAT(message_boxes, ElementsAre(u"SUCCESS: Boot Option Deleted Successfully"));
    EXPECT_THAT(Cached(VARIABLE_INDEX_BOOT_ORDER), ElementsAre(1, 3));
    EXPECT_THAT(Cached(VARIABLE_INDEX_BOOT_OPTION_COUNT), ElementsAre(2));
    EXPECT_TRUE(machine.nvram.Get(BootOptionVariable(2)));

    ASSERT_EQ(SaveAllVariables(), EFI_SUCCESS);
    LoadPreviousValues();
    EXPECT_FALSE(machine.nvram.Get(BootOptionVariable(2)));
    EXPECT_THAT(LoadedNumbers(), ElementsAre(1, 3));
    EXPECT_THAT(Stored(kBootOrderVariable), ElementsAre(1, 3));
}

TEST_F(OptionsTest, DiscardingBringsDeletedOptionsBack) {
    AddThreeOptions({2, 1, 3});
    for (const UINT16 number : {2, 3, 1}) {
        DeleteBootOption(number);
    }
    LoadPreviousValues();
    ASSERT_EQ(SaveAllVariables(), EFI_SUCCESS);

    EXPECT_THAT(LoadedNumbers(), ElementsAre(1, 2, 3));
    EXPECT_THAT(Stored(kBootOrderVariable), ElementsAre(2, 1, 3));
}

TEST_F(OptionsTest, TheLastDriverCanBeDeletedButNoLegacyOption) {
    const VariableId driver{u"driver000b", kGlobalVariableGuid};
    machine.nvram.Set(driver, EFI_LOAD_OPTION{.Name = u"RAID"}.Encode());
    SetOption(1, {.Name = u"Disks", .DevicePath = BbsPath(BBS_HARDDISK)});
    LoadOptions();
    DeleteBootOption(1);
    DeleteBootOption(9);
    DeleteDriverOption(0xB);
    ASSERT_EQ(SaveAllVariables(), EFI_SUCCESS);

    EXPECT_THAT(message_boxes, ElementsAre(u"SUCCESS: Driver Deleted Successfully"));
    EXPECT_THAT(LoadedNumbers(), ElementsAre(1));
    EXPECT_FALSE(machine.nvram.Get(driver));
    EXPECT_FALSE(machine.nvram.Get(kDriverOptionSet.OrderVariable));
}

TEST_F(OptionsTest, ListsOfferTheOptionsAndReuseTheirStrings) {
    AddThreeOptions({1, 2, 3});
    CONTROL_INFO order = TemplateFor(VARIABLE_INDEX_BOOT_ORDER);
    BuildBootOptionOneOfList(order, 1);
    EXPECT_THAT(Choices(order), ElementsAre(u"1 Option 1", u"2 Option 2", u"3 Option 3", u"FFFF Disabled"));

    const EFI_STRING_ID id = GetBootOptionNameId(order.HiiHandle, 0);
    gValuesModified = false;
    gBootOptions[0].Name = u"Renamed";
    CONTROL_INFO deletion = TemplateFor(VARIABLE_INDEX_DELETE_BOOT_OPTION);
    BuildBootOptionOneOfList(deletion, 0);
    EXPECT_THAT(Choices(deletion), ElementsAre(u"FFFF Select one to delete", u"1 Renamed", u"2 Option 2", u"3 Option 3",
                                               u"FFFF Disabled"));
    EXPECT_EQ(GetBootOptionNameId(order.HiiHandle, 0), id);

    // After an edit a changed name gets a new id, so the change log keeps the old text; an unchanged one keeps its id,
    // or every page switch would add strings for good.
    gValuesModified = true;
    EXPECT_EQ(GetBootOptionNameId(order.HiiHandle, 0), id);
    gBootOptions[0].Name = u"Renamed again";
    const EFI_STRING_ID renamed = GetBootOptionNameId(order.HiiHandle, 0);
    EXPECT_NE(renamed, id);
    EXPECT_EQ(GetHiiString(order.HiiHandle, id), u"Renamed");
    EXPECT_EQ(GetBootOptionNameId(order.HiiHandle, 0), renamed);
}

// A name's id belongs to the package of the list it was made for. The list of another formset makes ids of its own:
// reusing the first package's there would write the names over the strings that the second holds under those ids.
TEST_F(OptionsTest, AListInAnotherFormsetLeavesThatFormsetsStringsAlone) {
    AddThreeOptions({1, 2, 3});
    CONTROL_INFO first = TemplateFor(VARIABLE_INDEX_BOOT_ORDER);
    BuildBootOptionOneOfList(first, 0);
    const EFI_STRING_ID id = GetBootOptionNameId(first.HiiHandle, 2);
    gValuesModified = false;

    const std::vector<std::u16string> texts(id + 1, u"Own text");
    CONTROL_INFO second = first;
    second.HiiHandle = machine.hii.AddStrings(texts);
    BuildBootOptionOneOfList(second, 0);
    EXPECT_THAT(Choices(second), ElementsAre(u"1 Option 1", u"2 Option 2", u"3 Option 3", u"FFFF Disabled"));
    for (EFI_STRING_ID own = 1; own <= texts.size(); ++own) {
        EXPECT_EQ(GetHiiString(second.HiiHandle, own), u"Own text") << own;
    }
    EXPECT_THAT(Choices(first), ElementsAre(u"1 Option 1", u"2 Option 2", u"3 Option 3", u"FFFF Disabled"));
}

TEST_F(OptionsTest, LanguagesComeFromThePlatform) {
    const VariableId codes{u"PlatformLangCodes", kGlobalVariableGuid};
    const VariableId language{u"PlatformLang", kGlobalVariableGuid};
    machine.nvram.Set(codes, ContentBytes("en-US;fr-FR;;de-DE"));
    LoadLanguages();
    CONTROL_INFO control = TemplateFor(VARIABLE_INDEX_LANGUAGE);
    const std::optional<std::u16string> prompt = GetHiiString(control.HiiHandle, control.PromptId);
    BuildLanguageOneOfList(control);
    EXPECT_THAT(Choices(control), ElementsAre(u"0 English", u"1 Français", u"2 Deutsch"));
    EXPECT_EQ(GetHiiString(control.HiiHandle, GetPromptStringId(control.Question)), prompt);

    DeleteVariable(codes);
    machine.nvram.Set(language, ContentBytes("de-DE"));
    LoadLanguages();
    EXPECT_THAT(gLanguages, ElementsAre(testing::Field(&LANGUAGE_RECORD::AsciiCode, "de-DE")));
    DeleteVariable(language);
    LoadLanguages();
    EXPECT_THAT(gLanguages, ElementsAre(testing::Field(&LANGUAGE_RECORD::AsciiCode, "en-US")));
}

TEST_F(OptionsTest, TheLanguagesAreNamedOnceAndOnlyWhenANameIsWanted) {
    const VariableId codes{u"PlatformLangCodes", kGlobalVariableGuid};
    machine.nvram.Set(codes, ContentBytes("en-US;fr-FR"));
    LoadLanguages();
    ASSERT_EQ(gLanguages.size(), 2U);
    EXPECT_FALSE(gLanguages[0].Named || gLanguages[1].Named);

    CONTROL_INFO control = TemplateFor(VARIABLE_INDEX_LANGUAGE);
    BuildLanguageOneOfList(control);
    EXPECT_THAT(Choices(control), ElementsAre(u"0 English", u"1 Français"));
    const EFI_STRING_ID french = gLanguages[1].NameId;
    EXPECT_EQ(GetHiiString(gEngineHiiHandle, french, u"en-US"), u"Français");

    // The boot flow loads them again: with the same codes the names and their ids stay.
    LoadLanguages();
    ASSERT_EQ(gLanguages.size(), 2U);
    EXPECT_TRUE(gLanguages[1].Named);
    EXPECT_EQ(gLanguages[1].NameId, french);

    machine.nvram.Set(codes, ContentBytes("de-DE"));
    LoadLanguages();
    ASSERT_EQ(gLanguages.size(), 1U);
    EXPECT_EQ(gLanguages[0].AsciiCode, "de-DE");
    EXPECT_FALSE(gLanguages[0].Named);
}

TEST_F(OptionsTest, TheBuildsLanguagesTakeTheirPrebuiltNamesAndOnlyOthersAreStored) {
    // A language that the package lacks, and one whose name no longer reads as the build wrote it.
    machine.nvram.Set({u"PlatformLangCodes", kGlobalVariableGuid},
                      ContentBytes(std::string(kLanguageCodes) + ";it-IT"));
    ASSERT_NE(SetHiiString(gEngineHiiHandle, kStrLanguageName, u"fr-FR", u"Francais"), kNoString);
    LoadLanguages();
    const size_t strings = machine.hii.StringCount();
    NameLanguages();
    ASSERT_EQ(gLanguages.size(), kLanguageTags.size() + 1);
    for (size_t index = 0; index < gLanguages.size(); ++index) {
        const LANGUAGE_RECORD& language = gLanguages[index];
        const bool prebuilt = index < kLanguageTags.size() && language.AsciiCode != "fr-FR";
        if (prebuilt) {
            EXPECT_EQ(language.Name, kLanguageNames[index]);
            EXPECT_EQ(language.NameId, kStrLanguageNames[index]);
        } else {
            EXPECT_EQ(std::ranges::find(kStrLanguageNames, language.NameId), kStrLanguageNames.end())
                << language.AsciiCode;
        }
        for (const char* tag : kLanguageTags) {
            EXPECT_EQ(machine.hii.Text(gEngineHiiHandle, language.NameId, tag), language.Name)
                << language.AsciiCode << " in " << tag;
        }
    }
    EXPECT_EQ(gLanguages[1].Name, u"Francais");
    // Only the two names that the build could not know were written, each once in every language.
    EXPECT_EQ(machine.hii.StringCount(), strings + 2 * kLanguageTags.size());
}

// The language list stores every name again each time it is built. A name as the build wrote it is known to be in
// every language, so that takes one read; one that was rewritten since is checked, and put back, in each.
TEST_F(OptionsTest, APrebuiltLanguageNameIsStoredAgainWithOneRead) {
    machine.nvram.Set({u"PlatformLangCodes", kGlobalVariableGuid}, ContentBytes(kLanguageCodes));
    LoadLanguages();
    NameLanguages();
    ASSERT_EQ(LocateHiiProtocols(), EFI_SUCCESS);
    const LANGUAGE_RECORD& german = gLanguages[5];
    ASSERT_EQ(german.AsciiCode, "de-DE");
    ASSERT_EQ(german.NameId, kStrLanguageNames[5]);
    machine.hii.string_reads = 0;
    machine.hii.string_writes = 0;
    EXPECT_EQ(SetStringAllLanguages(gEngineHiiHandle, german.NameId, german.Name), german.NameId);
    EXPECT_EQ(machine.hii.string_reads, 1);
    EXPECT_EQ(machine.hii.string_writes, 0);

    ASSERT_NE(SetHiiString(gEngineHiiHandle, german.NameId, u"ja-JP", u"Doitsugo"), kNoString);
    machine.hii.string_reads = 0;
    machine.hii.string_writes = 0;
    EXPECT_EQ(SetStringAllLanguages(gEngineHiiHandle, german.NameId, german.Name), german.NameId);
    EXPECT_EQ(machine.hii.string_reads, static_cast<int>(kLanguageTags.size()));
    EXPECT_EQ(machine.hii.string_writes, 1);
    for (const char* tag : kLanguageTags) {
        EXPECT_EQ(machine.hii.Text(gEngineHiiHandle, german.NameId, tag), german.Name) << tag;
    }
}

TEST_F(OptionsTest, AHotKeyHoldsOnlyWhileItsOptionIsUnchanged) {
    AddBootOption(3, u"A");
    const UINT32 crc = Crc32(*machine.nvram.Get(BootOptionVariable(3)));
    const Bytes key = ByteWriter().U32(0x40000200).U32(crc).U16(3).U16(SCAN_NULL).U16(u'b').Take();
    machine.nvram.Set({u"Key0000", kGlobalVariableGuid}, key);
    machine.nvram.Set({u"Key0001", kGlobalVariableGuid}, ByteSpan(key).first(key.size() - 1));
    // The name alone counts: another vendor's Key0002 stands for the global Key0002, which does not exist.
    machine.nvram.Set({u"Key0002", kSetupGuid}, key);
    LoadKeyOptions();
    EXPECT_THAT(gHotKeys, ElementsAre(testing::FieldsAre(SCAN_NULL, u'b', 0x8000000C, 3, crc)));
    EXPECT_EQ(ReadVariableAs<UINT32>({u"BootOptionSupport", kGlobalVariableGuid}), 1u);

    AddBootOption(3, u"Changed");
    LoadBootOptions();
    EXPECT_THAT(gHotKeys, IsEmpty());
}

TEST(DevicePathText, NamesEachNodeAndStopsAtItsLimit) {
    DevicePath path = PciPath({{.Function = 4, .Device = 0x1C}});
    path.AppendRecord(SATA_DEVICE_PATH{}).AppendRecord(USB_DEVICE_PATH{.ParentPortNumber = 10, .InterfaceNumber = 1});
    path.AppendNode(MESSAGING_DEVICE_PATH, MSG_VENDOR_DP, {}).AppendRecord(Partition(2, 0xAB)).AppendFile(u"\\a.efi");
    const std::u16string text =
        u"PCI(1C|4)\\DevicePath(Type 3, SubType 12)USB(A,1)\\DevicePath(Type 3, SubType A)HD(Part2,Sig000000AB)\\a.efi";
    EXPECT_EQ(DevicePathToText(path), text);
    EXPECT_EQ(DevicePathToText(path.AppendFile(std::u16string(500, u'x'))), text);
}

}  // namespace
