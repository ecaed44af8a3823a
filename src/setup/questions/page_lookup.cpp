#include "setup/questions/page_lookup.h"

#include <algorithm>

#include "boot/flow/boot_flow_table.h"
#include "boot/processor/cpu_type.h"
#include "engine/database/setup_database.h"
#include "engine/forms/conditions.h"
#include "engine/hii_strings.h"

namespace {

// Its first form is shown only when a boot flow asks for a page.
constexpr EFI_GUID kBootFlowFormSetGuid = Guid("80E1202E-2697-4264-9CC9-80762C3E5863");
constexpr EFI_FORM_ID kBootFlowForm = 1;

// Prompts that the board's forms give fixed ids.
constexpr EFI_STRING_ID kMemoryFrequencyPrompt = 0x455;
constexpr EFI_STRING_ID kCoreVoltagePrompt = 0x37C;
constexpr EFI_STRING_ID kDramVoltagePrompt = 0x41E;
constexpr EFI_STRING_ID kOnboardDevicesPrompt = 0x1E7;
constexpr EFI_STRING_ID kSataConfigurationPrompt = 0xB55;
constexpr EFI_STRING_ID kFastBootPrompt = 0x26;
constexpr EFI_STRING_ID kCsmPrompt = 0x5B1;
constexpr EFI_STRING_ID kBootLogoPrompt = 0x6B5;
constexpr EFI_STRING_ID kSvmModePrompt = 0x24;
constexpr EFI_STRING_ID kSmtModePrompt = 0x36D;
constexpr EFI_STRING_ID kPrimaryVideoPrompt = 0xC1;

struct DefaultFavourite {
    EFI_STRING_ID Prompt;  // Among the board's form strings.
    EFI_FORM_ID Form;
    std::optional<CPU_TYPE_CODE> OnlyFor{};
};

constexpr DefaultFavourite kDefaultFavourites[] = {
    {kMemoryFrequencyPrompt, kTuningForm},
    {kCoreVoltagePrompt, kTuningForm},
    {kDramVoltagePrompt, kTuningForm},
    {kOnboardDevicesPrompt, kAdvancedForm},
    {kSataConfigurationPrompt, kAdvancedForm},
    {kFastBootPrompt, kBootForm},
    {kCsmPrompt, kBootForm},
    {kBootLogoPrompt, kBootForm},
    {kSvmModePrompt, kProcessorForm},
    {kSmtModePrompt, kProcessorForm},
    {kPrimaryVideoPrompt, kFamily15ProcessorForm, CPU_TYPE_FAMILY15_MODEL60},
};

// The pairs name a form id and a prompt id, whichever form set holds them.
bool IsDefaultFavourite(const PAGE_INFO& page, const CONTROL_INFO& control) {
    return std::ranges::any_of(kDefaultFavourites, [&](const DefaultFavourite& favourite) {
        return favourite.Prompt == control.PromptId && page.FormId == favourite.Form &&
               (!favourite.OnlyFor || favourite.OnlyFor == GetCpuTypeCode());
    });
}

bool MayHoldDefaultFavourites(const PAGE_INFO& page) {
    if (!FindPageById(page.PageId) || page.FormId == kRootForm || page.FormId == kInternalForm) {
        return false;
    }
    return page.FormId != kBootFlowForm || GetPageFormSet(page).Guid != kBootFlowFormSetGuid || gBootFlowPageIndex != 0;
}

}  // namespace

PAGE_INFO* FindPageByKey(EFI_FORM_ID form_id) {
    return FindPageByKeyAndGuid(form_id, kBoardFormSetGuid);
}

PAGE_INFO* FindPageByKeyAndGuid(EFI_FORM_ID form_id, const EFI_GUID& formset) {
    return FindPageById(FindPageByFormSetGuid(formset, form_id).value_or(kNoPage));
}

PAGE_INFO* FindPageById(UINT16 page_id) {
    // Page 0 is the engine's own list of the top-level pages.
    PAGE_INFO* page = page_id == 0 ? nullptr : GetPageRecord(page_id);
    return page && page->HiiHandle ? page : nullptr;
}

bool IsBoardForm(const PAGE_INFO& page, EFI_FORM_ID form_id) {
    return page.FormId == form_id && GetPageFormSet(page).Guid == kBoardFormSetGuid;
}

bool CanShowPage(const PAGE_INFO& page) {
    // A page whose formset went away has no strings left to show, whoever asks for it.
    if (!page.HiiHandle) {
        return false;
    }
    if (page.FormId == kBootFlowForm && GetPageFormSet(page).Guid == kBootFlowFormSetGuid) {
        return gBootFlowPageIndex != 0;
    }
    return !IsBoardForm(page, kRootForm) && !IsBoardForm(page, kInternalForm);
}

PAGE_INFO* GetParentPage(const PAGE_INFO& page) {
    PAGE_INFO* parent = FindPageById(page.ParentPageId);
    return parent && !IsBoardForm(*parent, kRootForm) ? parent : nullptr;
}

std::vector<const PAGE_INFO*> GetPagePath(const PAGE_INFO& page) {
    std::vector<const PAGE_INFO*> path;
    // Links between formsets can make the parents go round in a circle.
    for (const PAGE_INFO* step = &page; step && std::ranges::find(path, step) == path.end();
         step = GetParentPage(*step)) {
        path.insert(path.begin(), step);
    }
    return path;
}

std::vector<const PAGE_INFO*> GetTopLevelPages() {
    std::vector<const PAGE_INFO*> pages;
    for (const PAGE_INFO& page : gPageList) {
        if (FindPageById(page.PageId) && !page.Has(kPageHidden) && CanShowPage(page) && !GetParentPage(page)) {
            pages.push_back(&page);
        }
    }
    return pages;
}

std::u16string GetPageTitle(const PAGE_INFO& page) {
    return GetHiiString(page.HiiHandle, page.TitleId).value_or(u"");
}

CONTROL_INFO* FindQuestionByKeys(const PAGE_INFO& page, UINT16 key_a, UINT16 key_b) {
    const auto found = std::ranges::find_if(page.Controls, [=](const CONTROL_INFO* control) {
        return control->QuestionKeyA == key_a && control->QuestionKeyB == key_b;
    });
    return found == page.Controls.end() ? nullptr : *found;
}

std::vector<CONTROL_INFO*> FindDefaultFavourites() {
    std::vector<CONTROL_INFO*> favourites;
    for (const PAGE_INFO& page : gPageList) {
        if (!MayHoldDefaultFavourites(page)) {
            continue;
        }
        for (CONTROL_INFO* control : page.Controls) {
            if (IsDefaultFavourite(page, *control) && GetConditionTestValue(*control) != kTemplateTestValue) {
                favourites.push_back(control);
            }
        }
    }
    return favourites;
}
