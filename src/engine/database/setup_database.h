// The pages, variables and formset GUIDs that setup knows: first those built with the firmware, and after
// LoadDynamicPages also those of every formset in the HII database.
#pragma once

#include <deque>
#include <optional>

#include "engine/database/records.h"

// The lists only grow at their end until ResetDynamicPages, so references to records stay good. Iterators do not:
// loop by index around anything that can apply formset changes.
extern std::deque<PAGE_INFO> gPageList;
extern std::deque<VARIABLE_INFO> gVariableList;
extern std::deque<GUID_INFO> gGuidList;
extern std::vector<CONDITION_VARIABLE> gConditionVariableList;
extern SCREEN_TITLE_IDS gScreenTitleIds;

// Reads the database from the driver's own firmware file. EFI_NOT_FOUND without the section, EFI_VOLUME_CORRUPTED
// when it is malformed.
EFI_STATUS LoadSetupDatabase();

// The same from the bytes that follow the section's GUID.
EFI_STATUS DecodeSetupDatabase(ByteSpan database);
EFI_STATUS DecodeSetupDatabase(PoolBuffer database);

// Makes the lists hold the loaded database's records and nothing else.
void SetDatabasePointers();

// Null when the index is beyond the list.
PAGE_INFO* GetPageRecord(size_t page_index);
VARIABLE_INFO* GetVariableRecord(size_t variable_index);
CONTROL_INFO* GetPageControl(size_t page_index, size_t position);
size_t GetPageControlCount(size_t page_index);

bool IsModalPage(size_t page_index);

// The GUID, class and subclass of the page's formset.
const GUID_INFO& GetPageFormSet(const PAGE_INFO& page);

// The index of the reset-request variable.
std::optional<UINT32> FindVariableByVarStoreId();

// Page ids, among the pages whose formset is present.
std::optional<UINT16> FindPageByFormSetGuid(const EFI_GUID& formset, EFI_FORM_ID form_id);
std::optional<UINT16> FindFirstPageOfFormSet(const EFI_GUID& formset);

// The question with that id on the page, or else on another page of the same formset.
CONTROL_INFO* FindQuestion(size_t page_index, EFI_QUESTION_ID question_id);

// The variable list in the form other modules read: {UINT32 Count; UINT32 Offset[Count]; VARIABLE_INFO records}.
// The block stays in place until the number of variables changes.
void* ExportVariableList();
