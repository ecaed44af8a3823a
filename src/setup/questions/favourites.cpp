#include "setup/questions/favourites.h"

#include <algorithm>

#include "engine/database/setup_database.h"
#include "engine/forms/conditions.h"
#include "platform/variables.h"
#include "setup/questions/page_lookup.h"
#include "setup/setup_run.h"

namespace {

constexpr VariableId kPinFavVariable{u"PinFav", kSetupUtilityVariableGuid};
// Non-zero: an absent list is an empty one, and no call for the defaults.
constexpr VariableId kDeletedAllVariable{u"CheckFavDelAll", kSetupUtilityVariableGuid};

// Beyond the stored ones.
constexpr size_t kMostNewRecords = 100;

struct PINFAV_RECORD {
    UINT16 QuestionKeyA;
    UINT16 QuestionKeyB;
    EFI_FORM_ID PageKey;

    bool operator==(const PINFAV_RECORD&) const = default;
};
static_assert(sizeof(PINFAV_RECORD) == 6);

struct Pinlist {
    std::vector<PINFAV_RECORD> Records;
    size_t Room = 0;
};

Pinlist& GetPinlist() {
    return gRun.State<Pinlist>();
}

PINFAV_RECORD RecordOf(const CONTROL_INFO& question) {
    const PAGE_INFO* page = GetPageRecord(question.PageId);
    return {question.QuestionKeyA, question.QuestionKeyB, page ? page->FormId : EFI_FORM_ID{0}};
}

CONTROL_INFO* FindQuestionOn(const PAGE_INFO* page, const PINFAV_RECORD& record) {
    CONTROL_INFO* question = page && page->FormId == record.PageKey
                                 ? FindQuestionByKeys(*page, record.QuestionKeyA, record.QuestionKeyB)
                                 : nullptr;
    return question && GetConditionTestValue(*question) != kTemplateTestValue ? question : nullptr;
}

// A record names no formset, so the board's own forms come first.
CONTROL_INFO* FindQuestion(const PINFAV_RECORD& record) {
    CONTROL_INFO* question = FindQuestionOn(FindPageByKey(record.PageKey), record);
    for (auto page = gPageList.begin(); !question && page != gPageList.end(); ++page) {
        question = FindQuestionOn(&*page, record);
    }
    return question;
}

bool Append(const CONTROL_INFO& question) {
    Pinlist& list = GetPinlist();
    const PINFAV_RECORD record = RecordOf(question);
    if (list.Records.size() >= list.Room || std::ranges::count(list.Records, record) != 0) {
        return false;
    }
    list.Records.push_back(record);
    return true;
}

void InstallDefaultPinFav() {
    for (const CONTROL_INFO* question : FindDefaultFavourites()) {
        Append(*question);
    }
}

void RemoveAllShown() {
    std::erase_if(GetPinlist().Records, FindQuestion);
}

void NoteDeletedAll(bool deleted) {
    WriteVariableAs<UINT8>(kDeletedAllVariable, kPersistentBootOnly, deleted);
}

}  // namespace

void LoadPinlist() {
    const std::optional<Bytes> stored = ReadVariable(kPinFavVariable);
    Pinlist& list = GetPinlist();
    list.Records = LoadArray<PINFAV_RECORD>(stored.value_or(Bytes()));
    list.Room = list.Records.size() + kMostNewRecords;
    if (!stored && ReadVariableAs<UINT8>(kDeletedAllVariable).value_or(0) == 0) {
        InstallDefaultPinFav();
    }
}

EFI_STATUS SavePinFav() {
    const std::vector<PINFAV_RECORD>& records = GetPinlist().Records;
    const EFI_STATUS status = WriteVariable(kPinFavVariable, kPersistentRuntime, ContentBytes(records));
    // An empty list deletes the variable, which need not have been there.
    return records.empty() && status == EFI_NOT_FOUND ? EFI_SUCCESS : status;
}

std::vector<CONTROL_INFO*> GetFavourites() {
    std::vector<CONTROL_INFO*> favourites;
    for (const PINFAV_RECORD& record : GetPinlist().Records) {
        if (CONTROL_INFO* question = FindQuestion(record)) {
            favourites.push_back(question);
        }
    }
    return favourites;
}

bool AddPinFav(const CONTROL_INFO& question) {
    if (!Append(question)) {
        return false;
    }
    NoteDeletedAll(false);
    return true;
}

// A list written elsewhere may hold a record twice; each of its items goes with one of them.
void RemovePinFav(const CONTROL_INFO& question) {
    std::vector<PINFAV_RECORD>& records = GetPinlist().Records;
    if (const auto record = std::ranges::find(records, RecordOf(question)); record != records.end()) {
        records.erase(record);
    }
}

void DeleteAllPinFav() {
    RemoveAllShown();
    NoteDeletedAll(true);
}

void RecoverDefaultPinFav() {
    RemoveAllShown();
    InstallDefaultPinFav();
    NoteDeletedAll(false);
}
