#include <set>
#include "platform/text.h"
#include "platform/variables.h"

#include "engine/exit_actions.h"
#include "engine/forms/formset_changes.h"
#include "engine/variable_cache.h"
#include "tests/host/engine/forms/forms_test.h"

namespace {

using IfrParserTest = FormsTest;

Ifr Default(UINT16 store, UINT8 value) {
    return Op(EFI_IFR_DEFAULT_OP, store, EFI_IFR_TYPE_NUM_SIZE_8, value);
}

Ifr DefaultBy(const Ifr& expression) {
    return Op(EFI_IFR_DEFAULT_OP, UINT16{0}, EFI_IFR_TYPE_OTHER)[Op(EFI_IFR_VALUE_OP)[expression]];
}

TEST_F(IfrParserTest, DefaultsCoverTheQuestionsStorage) {
    const Ifr word = Question(EFI_IFR_ONE_OF_OP, {3, 2}, EFI_IFR_TYPE_NUM_SIZE_16);
    const Ifr list = Question(EFI_IFR_ORDERED_LIST_OP, {6, 10}, UINT8{3}, UINT8{0});
    LoadForm(Byte({1, 0})[Default(0, 5) + Default(1, 6)] + Byte({2, 1})[Default(0x20, 7)] +
                 word[Option(UINT8{1}, EFI_IFR_OPTION_DEFAULT) + Option(UINT8{2}, EFI_IFR_OPTION_DEFAULT_MFG)] +
                 Byte({4, 4})[DefaultBy(Number(9))] +
                 Byte({5, 5})[DefaultBy(Op(EFI_IFR_QUESTION_REF1_OP, UINT16{1}) + Number(1) + Op(EFI_IFR_ADD_OP))] +
                 list[Option(UINT16{1}) + Op(EFI_IFR_DEFAULT_OP, UINT16{0}, EFI_IFR_TYPE_BUFFER, UINT32{0x20001})] +
                 String({7, 20}, 3)[Op(EFI_IFR_DEFAULT_OP, UINT16{0}, EFI_IFR_TYPE_STRING, TestFormSet::kFirstText)],
             {u"ab"});

    const std::tuple<int, Bytes, Bytes> expected[] = {
        {1, {5}, {0}},  // store 1 is one store among others
        {2, {0}, {7}},
        {3, {1, 0}, {2, 0}},
        {4, {9}, {0}},
        {5, {}, {}},
        {6, {1, 0, 2, 0, 0, 0}, Bytes(6)},
        {7, {'a', 0, 'b', 0, 0, 0}, Bytes(6)},
    };
    for (const auto& [id, standard, manufacturing] : expected) {
        EXPECT_EQ(Control(id).StdDefault, standard) << id;
        EXPECT_EQ(Control(id).MfgDefault, manufacturing) << id;
    }

    // An expression default is listed under its store like any other.
    ASSERT_EQ(Control(5).Defaults.size(), 1u);
    EXPECT_EQ(Control(5).Defaults[0].StoreId, 0);
    EXPECT_EQ(Control(4).Defaults.size(), 1u);

    EXPECT_EQ(LoadPageDefaults(Control(1), 1), EFI_SUCCESS);
    EXPECT_EQ(GetControlNumber(Control(1)), 6u);
    EXPECT_EQ(GetControlNumber(Control(4)), 0u);
    EXPECT_EQ(GetControlNumber(Control(5)), 7u);
}

TEST_F(IfrParserTest, FlagsComeFromTheQuestionItsScopeAndItsForm) {
    const Ifr checkbox = Question(EFI_IFR_CHECKBOX_OP, {3, 2, EFI_IFR_FLAG_RESET_REQUIRED}, UINT8{0});
    LoadForm(Byte({1, 0})[Op(EFI_IFR_REFRESH_OP, UINT8{10})] + Byte({2, 1})[Op(EFI_IFR_REFRESH_OP, UINT8{52})] +
             checkbox[Op(EFI_IFR_GUID_OP, Guid("7FDE1BF0-D936-4E50-AEF6-56A16D461CB6"))] +
             Op(EFI_IFR_SUPPRESS_IF_OP)[Is(1, 11) + Question(EFI_IFR_ACTION_OP, {4})] + Op(EFI_IFR_LOCKED_OP) +
             Op(EFI_IFR_SUBTITLE_OP, UINT32{0}, UINT8{0})[Byte({5, 3})] + Op(EFI_IFR_MODAL_TAG_OP));

    EXPECT_EQ(Control(1).RefreshInterval, 50);
    EXPECT_EQ(Control(2).RefreshInterval, 255);
    EXPECT_EQ(Control(3).Type, CONTROL_TYPE_CHECKBOX_MARKED);
    EXPECT_EQ(Control(3).Flags, kControlVisible | kControlResetRequired);
    EXPECT_EQ(Control(4).RefreshInterval, 1);
    EXPECT_TRUE(Control(5).Has(kControlReadOnly));
    EXPECT_TRUE(IsModalPage(Page().PageId));
}

TEST_F(IfrParserTest, KeysAreUniqueInAPage) {
    const Ifr text = Op(EFI_IFR_TEXT_OP, UINT16{0}, UINT32{0});
    LoadForm(text + Byte({0x8000, 0}) + Byte({7, 1}) + Byte({7, 2}) + text + Byte({0, 3}));
    std::set<UINT16> keys;
    for (const CONTROL_INFO* control : Page().Controls) {
        keys.insert(control->QuestionKeyA);
    }
    EXPECT_EQ(keys.size(), 6u);
}

TEST_F(IfrParserTest, AValueWithoutStorageIsKeptButNeverStored) {
    const UINT16 kUnknownVarStore = 9;
    LoadForm(Byte({1, kNoVarOffset, 0, 0}) + Byte({2, 0, 0, kUnknownVarStore}) + Byte({3, 64}));
    const std::optional<Bytes> setup = ReadVariable({u"Setup", gVariableList[0].Guid});
    for (const UINT16 id : {1, 2, 3}) {
        EXPECT_EQ(SetControlNumber(Control(id), 0x40 + id), EFI_SUCCESS);
    }
    ASSERT_EQ(SaveAllVariables(), EFI_SUCCESS);

    for (const UINT16 id : {1, 2, 3}) {
        EXPECT_EQ(GetControlNumber(Control(id)), 0x40u + id);
    }
    EXPECT_EQ(ReadVariable({u"Setup", gVariableList[0].Guid}), setup);
    EXPECT_EQ(driver.buffer, Bytes(64));
}

TEST_F(IfrParserTest, EachNamedValueIsAVariableOfItsOwnAtOffsetZero) {
    const UINT16 kNames = 2;
    driver.Publish(Op(EFI_IFR_VARSTORE_NAME_VALUE_OP, kNames, driver.guid) +
                       Form(1, Byte({1, 2, 0, kNames}) + String({2, 3, 0, kNames}, 4)),
                   {u"Speed", u"Label"});
    LoadSetup();
    const VARIABLE_INFO& label = gVariableList[Control(2).VariableIndex];
    EXPECT_EQ(std::u16string(gVariableList[Control(1).VariableIndex].Name), u"Speed");
    EXPECT_EQ(std::u16string(label.Name), u"Label");
    EXPECT_EQ(label.Size, 8);
    EXPECT_TRUE(label.Has(kVariableNameValue));
    EXPECT_EQ(GetQuestionVarOffset(Control(2)), 0);
}

TEST_F(IfrParserTest, LinksMakeATreeWithOneEntrance) {
    TestFormSet other(2);
    other.Publish(Form(1, {}) + Form(2, Byte({9, 0})));
    const Ifr to_other = Question(EFI_IFR_REF_OP, {10}, UINT16{2}, UINT16{9}, other.guid);
    const Ifr by_value = Question(
        EFI_IFR_REF_OP, {11})[Op(EFI_IFR_DEFAULT_OP, UINT16{0}, EFI_IFR_TYPE_REF, EFI_HII_REF{9, 2, other.guid, 0})];
    driver.Publish(Form(1, Link(1, 2) + to_other + by_value) + Form(2, Link(2, 3) + Link(3, 1)) + Form(3, Link(4, 2)) +
                   Form(4, {}));
    LoadSetup();

    EXPECT_EQ(Page(1).Flags, kPageHidden | kPageDynamic);
    EXPECT_EQ(gPageList[Page(1).ParentPageId].FormId, 10009);
    EXPECT_EQ(Page(2).ParentPageId, Page(1).PageId);
    EXPECT_EQ(Page(3).ParentPageId, Page(2).PageId);
    // A form that no link leads to hangs under the first one: a second entrance would take another formset's row.
    EXPECT_EQ(Page(4).ParentPageId, Page(1).PageId);
    EXPECT_EQ(Page(4).Flags, 0u);

    const UINT16 foreign = *FindPageByFormSetGuid(other.guid, 2);
    EXPECT_EQ(gPageList[foreign].ParentPageId, Page(1).PageId);
    for (const UINT16 id : {10, 11}) {
        EXPECT_EQ(Control(id).DestPageId, foreign);
        EXPECT_EQ(Control(id).DestQuestionId, 9);
    }
}

TEST_F(IfrParserTest, AVarStoreThatBindsABuiltInVariableGivesItItsOwnFlags) {
    LoadSetup();
    const VARIABLE_INFO built_in = gVariableList[VARIABLE_INDEX_DELETE_BOOT_OPTION];
    ASSERT_NE(built_in.Flags & ~kVariableEfiVarStore, 0u) << "a flag that the binding drops";
    Ifr varstore = Op(EFI_IFR_VARSTORE_EFI_OP, UINT16{5}, built_in.Guid, kPersistentRuntime, built_in.Size);
    const std::string name = Narrow(std::u16string(built_in.Name));
    varstore.bytes.insert(varstore.bytes.end(), name.begin(), name.end() + 1);
    varstore.bytes[1] = static_cast<UINT8>(varstore.bytes.size());
    driver.Publish(varstore + Form(1, Byte({1, 0, 0, 5})));
    LoadSetup();
    EXPECT_EQ(Control(1).VariableIndex, VARIABLE_INDEX_DELETE_BOOT_OPTION);
    EXPECT_EQ(gVariableList[VARIABLE_INDEX_DELETE_BOOT_OPTION].Flags, kVariableEfiVarStore);
}

TEST_F(IfrParserTest, ARefusedFormSetLeavesNoTrace) {
    LoadForm(Byte({1, 0}));
    const size_t pages = gPageList.size();
    const size_t variables = gVariableList.size();
    TestFormSet bad(2);
    const Ifr good = Form(1, Byte({1, 0}));
    Ifr unclosed = bad.Wrap(good);
    unclosed.bytes.resize(unclosed.bytes.size() - 2);
    const Ifr refused[] = {
        bad.Wrap(good + Ifr{{EFI_IFR_TEXT_OP, 0}}),
        bad.Wrap(good + Ifr{{EFI_IFR_TEXT_OP, 100}}),
        bad.Wrap(good + Form(2, Question(EFI_IFR_NUMERIC_OP, {2}))),
        bad.Wrap(good + Form(2, Form(3, {}))),
        bad.Wrap(good + Op(EFI_IFR_FORM_MAP_OP, UINT16{2})[{}]),
        bad.Wrap(good +
                 Op(EFI_IFR_VARSTORE_OP, bad.guid, UINT16{2}, UINT16{1}, "ANameThatIsJustTooLongForTheRecordsField")),
        unclosed,
        Op(EFI_IFR_FORM_SET_OP, bad.guid, UINT32{0}, UINT8{0})[good],
        Op(EFI_IFR_FORM_SET_OP, bad.guid, UINT32{0}, UINT8{1}, kUserCredentialFormSetGuid)[good],
    };
    for (const Ifr& formset : refused) {
        SCOPED_TRACE(&formset - refused);
        bad.PublishRaw(formset);
        ASSERT_EQ(LoadDynamicPages(), EFI_SUCCESS);
        EXPECT_EQ(gDynamicPageCount, 1u);
        EXPECT_EQ(gPageList.size(), pages);
        EXPECT_EQ(gVariableList.size(), variables);
        bad.Withdraw();
    }
}

// Another driver decides how much the parser builds: when the firmware cannot hold it, that formset is left out and
// the driver goes on with the others.
TEST_F(IfrParserTest, AFormSetTooLargeForTheMemoryIsLeftOut) {
    constexpr size_t kFreeMemory = size_t{8} << 20;
    driver.Publish(Form(1, Byte({1, 0})));
    TestFormSet large(2);
    Ifr forms;
    for (UINT16 form = 1; form <= 2000; ++form) {
        forms = forms + Form(form, Op(EFI_IFR_TEXT_OP, UINT16{0}, UINT32{0}));
    }
    large.Publish(forms);
    machine.memory.installed = machine.memory.bytes_in_use() + kFreeMemory;
    LoadSetup();

    EXPECT_EQ(Page().Controls.size(), 1u);
    EXPECT_FALSE(FindPageByFormSetGuid(large.guid, 1));
    EXPECT_EQ(gDynamicPageCount, 1u);
    ASSERT_NE(FindFormSetEntry(large.handle), nullptr);
    EXPECT_FALSE(FindFormSetEntry(large.handle)->Counted);

    machine.memory.installed = machine.memory.bytes_in_use() + 8 * kFreeMemory;
    LoadSetup();
    EXPECT_TRUE(FindPageByFormSetGuid(large.guid, 2000));
}

// The formsets of one load share a reading of the memory map while the room that they ask for lasts; one that no
// longer fits the sum has the map read again, since what the others asked for is far more than they took.
TEST_F(IfrParserTest, FormSetsOfOneLoadShareTheMemoryMap) {
    constexpr size_t kFreeMemory = size_t{10} << 20;
    const auto publish = [](TestFormSet& formset, UINT16 forms) {
        Ifr body;
        for (UINT16 form = 1; form <= forms; ++form) {
            body = body + Form(form, Op(EFI_IFR_TEXT_OP, UINT16{0}, UINT32{0}));
        }
        formset.Publish(body);
    };
    // Each large one asks for more than half of the free memory: the first fits what the map showed, the second only
    // what it shows again.
    TestFormSet small(2);
    TestFormSet first(3);
    TestFormSet second(4);
    publish(small, 1);
    publish(first, 700);
    publish(second, 700);
    machine.memory.installed = machine.memory.bytes_in_use() + kFreeMemory;
    const size_t reads = machine.memory.memory_map_reads;
    LoadSetup();

    for (const TestFormSet* formset : {&small, &first, &second}) {
        EXPECT_TRUE(FindFormSetEntry(formset->handle)->Counted);
    }
    EXPECT_TRUE(FindPageByFormSetGuid(second.guid, 700));
    EXPECT_EQ(machine.memory.memory_map_reads - reads, 2u);
}

// The sanitizers judge every single-byte corruption; those that still parse are used as a screen would use them.
TEST_F(IfrParserTest, NoCorruptionIsUnsafe) {
    const Ifr check = Op(EFI_IFR_INCONSISTENT_IF_OP, UINT16{2})[Op(EFI_IFR_THIS_OP) + Op(EFI_IFR_LENGTH_OP)];
    const Ifr one_of = Question(EFI_IFR_ONE_OF_OP, {2, 1}, UINT8{0});
    const Ifr forms = Form(1, Op(EFI_IFR_GRAY_OUT_IF_OP)[Is(2, 1) + String({1, 4}, 4)[check]] + Link(3, 2)) +
                      Form(2, one_of[Op(EFI_IFR_SUPPRESS_IF_OP)[Is(1, 0) + Option(UINT8{1})] + DefaultBy(Number(1))]);
    LoadForm({});
    size_t accepted = 0;
    for (size_t position = 0; position < forms.bytes.size(); ++position) {
        for (const UINT8 flipped : {0x01, 0x02, 0x08, 0x80, 0xFF}) {
            Ifr corrupt = forms;
            corrupt.bytes[position] ^= flipped;
            driver.Update(corrupt);
            ApplyPendingHiiNotifications();
            accepted += gDynamicPageCount;
            for (const PAGE_INFO& page : gPageList) {
                for (size_t i = 0; page.HiiHandle == driver.handle && i < page.Controls.size(); ++i) {
                    CONTROL_INFO control = *page.Controls[i];
                    CheckControlConditions(control);
                    CloneQuestionForOptions(control, GetOptionList(control).Items);
                    InvokeDriverCallback(control, DRIVER_CALLBACK_CHANGE);
                    LoadPageDefaults(control, 0);
                }
            }
        }
    }
    EXPECT_GT(accepted, forms.bytes.size());
}

}  // namespace
