#include "board_forms.h"
#include "engine/database/precompiled_database.h"
#include "tests/host/engine/forms/forms_test.h"

namespace {

using PrecompiledPagesTest = FormsTest;

// Without what only the build can set, and what differs by the page's place in the list.
auto Describe(const CONTROL_INFO& control) {
    std::vector<std::pair<UINT16, Bytes>> defaults;
    for (const CONTROL_DEFAULT& entry : control.Defaults) {
        defaults.emplace_back(entry.StoreId, entry.Value);
    }
    return std::tuple(control.Type, control.QuestionId, control.VariableIndex, control.VarOffset,
                      control.Flags & ~(kControlAccessMask | kControlVisible), control.RefreshInterval,
                      control.PromptId, control.HelpId, control.QuestionKeyA, control.QuestionKeyB,
                      control.Question.Offset(), control.Check.Offset(), control.Condition.Offset(), control.StdDefault,
                      control.MfgDefault, defaults,
                      control.DestPageId != kNoPage ? gPageList[control.DestPageId].FormId : 0);
}

auto DescribeBoardPages() {
    std::vector<std::tuple<int, int, int, UINT32, std::vector<decltype(Describe({}))>>> pages;
    for (const PAGE_INFO& page : gPageList) {
        if (page.HiiHandle) {
            pages.push_back({page.FormId, page.TitleId, gPageList[page.ParentPageId].FormId, page.Flags, {}});
            for (const CONTROL_INFO* control : page.Controls) {
                std::get<4>(pages.back()).push_back(Describe(*control));
            }
        }
    }
    return pages;
}

TEST_F(PrecompiledPagesTest, AChangedFormSetIsParsedIntoTheSameRecordsBehindItsEmptySlots) {
    LoadSetup();
    const size_t slots = gPageList.size();
    const size_t variables = gVariableList.size();
    const auto precompiled = DescribeBoardPages();
    ASSERT_EQ(precompiled.size(), slots - 1);
    EXPECT_EQ(gDynamicPageCount, 0u);

    ++gSetupDatabase.FormSetLengths[0];
    ASSERT_EQ(LoadDynamicPages(), EFI_SUCCESS);
    EXPECT_EQ(gDynamicPageCount, 1u);
    EXPECT_EQ(FindFirstPageOfFormSet(kBoardFormSetGuid), slots);
    // Parsing declares the formset's own "Setup", which this board keeps under another GUID.
    EXPECT_EQ(gVariableList.size(), variables + 1);
    EXPECT_EQ(std::u16string(gVariableList.back().Name), u"Setup");
    EXPECT_EQ(gVariableList.back().Guid, kBoardFormSetGuid);
    const auto parsed = DescribeBoardPages();
    ASSERT_EQ(parsed.size(), precompiled.size());
    for (size_t i = 0; i < parsed.size(); ++i) {
        EXPECT_EQ(parsed[i], precompiled[i]) << "form " << std::get<0>(parsed[i]);
    }
}

TEST_F(PrecompiledPagesTest, PagesStayEmptyWithoutTheirFormSet) {
    ASSERT_EQ(LoadSetupDatabase(), EFI_SUCCESS);
    ASSERT_EQ(LoadDynamicPages(), EFI_SUCCESS);
    EXPECT_EQ(gPageList.size(), gSetupDatabase.Pages.size());
    EXPECT_EQ(FindFirstPageOfFormSet(kBoardFormSetGuid), std::nullopt);
    EXPECT_EQ(ReadVariableAs<UINT64>(board_forms::kDynamicPageCountVariable), 0u);
}

TEST_F(PrecompiledPagesTest, ACutDatabaseIsRefused) {
    const ByteSpan database = GeneratedFile("board_forms.database");
    for (size_t size = 0; size + sizeof(GUID_INFO) < database.size(); size += 499) {
        EXPECT_EQ(DecodeSetupDatabase(database.first(size)), EFI_VOLUME_CORRUPTED) << size;
    }
    EXPECT_FALSE(IsModalPage(0));
    EXPECT_EQ(DecodeSetupDatabase(database), EFI_SUCCESS);
}

TEST_F(PrecompiledPagesTest, ATemplateEntryIsIndependentOfItsTemplate) {
    LoadSetup();
    const PAGE_INFO& boot = gPageList[*FindPageByFormSetGuid(kBoardFormSetGuid, board_forms::kBootForm)];
    const CONTROL_INFO& slot =
        **std::ranges::find(boot.Controls, VARIABLE_INDEX_BOOT_ORDER, &CONTROL_INFO::VariableIndex);
    const CONDITION_VARIABLE* list = nullptr;
    ASSERT_EQ(GetConditionTestValue(slot, &list), kTemplateTestValue);
    EXPECT_EQ(list->Kind, SpecialKind::kBootOptions);
    EXPECT_EQ(GetConditionQuestionVarIndex(slot), VARIABLE_INDEX_BOOT_OPTION_COUNT);

    CONTROL_INFO entry = slot;
    const QuestionOption options[] = {{7, 0x103}, {8, 1}};
    ASSERT_TRUE(SetConditionTestValue(entry, 2) && CloneQuestionForOptions(entry, options) &&
                SetPromptStringId(entry, 9));
    EXPECT_EQ(GetConditionTestValue(entry), 2);
    EXPECT_EQ(GetPromptStringId(entry.Question), 9);
    ASSERT_EQ(GetOptionList(entry).Items.size(), 2u);
    EXPECT_EQ(GetOptionList(entry).Items[0].Value, 0x103u);
    EXPECT_EQ(GetConditionTestValue(slot), kTemplateTestValue);
    EXPECT_EQ(GetOptionList(slot).Items.size(), 1u);
}

}  // namespace
