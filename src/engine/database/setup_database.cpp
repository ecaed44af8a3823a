#include "engine/database/setup_database.h"

#include "engine/database/page_store.h"
#include "engine/database/precompiled_database.h"
#include "platform/firmware_files.h"
#include "platform/state_reset.h"

PrecompiledDatabase gSetupDatabase;
std::deque<PAGE_INFO> gPageList;
std::deque<VARIABLE_INFO> gVariableList;
std::deque<GUID_INFO> gGuidList;
std::vector<CONDITION_VARIABLE> gConditionVariableList;
SCREEN_TITLE_IDS gScreenTitleIds;

namespace {

constexpr EFI_GUID kSetupDatabaseSection = Guid("FE612B72-203C-47B1-8560-A66D946EB371");

Bytes gExportedVariableList;

const StateReset kReset([] {
    gSetupDatabase = {};
    gConditionVariableList = {};
    gScreenTitleIds = {};
    gExportedVariableList = {};
    SetDatabasePointers();
});

template <typename Predicate>
std::optional<UINT16> FindPresentPage(Predicate matches) {
    for (const PAGE_INFO& page : gPageList) {
        if (page.HiiHandle && matches(page)) {
            return page.PageId;
        }
    }
    return std::nullopt;
}

CONTROL_INFO* FindQuestionOnPage(const PAGE_INFO& page, EFI_QUESTION_ID question_id) {
    const auto found = std::ranges::find_if(page.Controls, [&](const CONTROL_INFO* control) {
        return control->QuestionId == question_id && IsQuestionOpcode(control->Question.Code());
    });
    return found != page.Controls.end() ? *found : nullptr;
}

}  // namespace

EFI_STATUS LoadSetupDatabase() {
    PoolBuffer section;
    const EFI_STATUS status = ReadOwnFreeformSection(kSetupDatabaseSection, section);
    return EFI_ERROR(status) ? status : DecodeSetupDatabase(std::move(section));
}

EFI_STATUS DecodeSetupDatabase(ByteSpan database) {
    return DecodeSetupDatabase(PoolBuffer::CopyOf(database));
}

EFI_STATUS DecodeSetupDatabase(PoolBuffer database) {
    std::optional<PrecompiledDatabase> decoded = DecodePrecompiledDatabase(std::move(database));
    if (!decoded) {
        return EFI_VOLUME_CORRUPTED;
    }
    gSetupDatabase = std::move(*decoded);
    gConditionVariableList = gSetupDatabase.ConditionVariables;
    gScreenTitleIds = gSetupDatabase.TitleIds;
    return EFI_SUCCESS;
}

void SetDatabasePointers() {
    gPageList.clear();
    ClearPageStore();
    for (const PrecompiledPage& page : gSetupDatabase.Pages) {
        gPageList.push_back(page.Record);
    }
    gVariableList.assign(gSetupDatabase.Variables.begin(), gSetupDatabase.Variables.end());
    gGuidList.assign(gSetupDatabase.Guids.begin(), gSetupDatabase.Guids.end());
}

PAGE_INFO* GetPageRecord(size_t page_index) {
    return page_index < gPageList.size() ? &gPageList[page_index] : nullptr;
}

VARIABLE_INFO* GetVariableRecord(size_t variable_index) {
    return variable_index < gVariableList.size() ? &gVariableList[variable_index] : nullptr;
}

CONTROL_INFO* GetPageControl(size_t page_index, size_t position) {
    const PAGE_INFO* page = GetPageRecord(page_index);
    return page && page->HiiHandle && position < page->Controls.size() ? page->Controls[position] : nullptr;
}

size_t GetPageControlCount(size_t page_index) {
    const PAGE_INFO* page = GetPageRecord(page_index);
    return page ? page->Controls.size() : 0;
}

bool IsModalPage(size_t page_index) {
    const PAGE_INFO* page = GetPageRecord(page_index);
    return page && page->Has(kPageModal);
}

const GUID_INFO& GetPageFormSet(const PAGE_INFO& page) {
    static constexpr GUID_INFO kNone;
    return page.GuidIndex < gGuidList.size() ? gGuidList[page.GuidIndex] : kNone;
}

std::optional<UINT32> FindVariableByVarStoreId() {
    const auto found = std::ranges::find(gVariableList, kResetRequestVarStoreId, &VARIABLE_INFO::VarStoreId);
    return found != gVariableList.end() ? std::optional<UINT32>(found - gVariableList.begin()) : std::nullopt;
}

std::optional<UINT16> FindPageByFormSetGuid(const EFI_GUID& formset, EFI_FORM_ID form_id) {
    return FindPresentPage(
        [&](const PAGE_INFO& page) { return page.FormId == form_id && GetPageFormSet(page).Guid == formset; });
}

std::optional<UINT16> FindFirstPageOfFormSet(const EFI_GUID& formset) {
    return FindPresentPage([&](const PAGE_INFO& page) { return GetPageFormSet(page).Guid == formset; });
}

CONTROL_INFO* FindQuestion(size_t page_index, EFI_QUESTION_ID question_id) {
    const PAGE_INFO* home = GetPageRecord(page_index);
    if (!home || !home->HiiHandle) {
        return nullptr;
    }
    CONTROL_INFO* question = FindQuestionOnPage(*home, question_id);
    for (auto page = gPageList.begin(); !question && page != gPageList.end(); ++page) {
        if (page->HiiHandle == home->HiiHandle) {
            question = FindQuestionOnPage(*page, question_id);
        }
    }
    return question;
}

void* ExportVariableList() {
    const size_t count = gVariableList.size();
    const size_t records = AlignUp((count + 1) * sizeof(UINT32), alignof(VARIABLE_INFO));
    gExportedVariableList.resize(records + count * sizeof(VARIABLE_INFO));
    Store(gExportedVariableList, 0, static_cast<UINT32>(count));
    for (size_t i = 0; i < count; ++i) {
        const auto offset = static_cast<UINT32>(records + i * sizeof(VARIABLE_INFO));
        Store(gExportedVariableList, (i + 1) * sizeof(UINT32), offset);
        Store(gExportedVariableList, offset, gVariableList[i]);
    }
    return gExportedVariableList.data();
}
