// The engine's pages as the graphical setup sees them. Look-ups give null when there is no such page, or no longer is.
#pragma once

#include "engine/database/records.h"

// The board's forms that setup treats specially.
inline constexpr EFI_FORM_ID kRootForm = 10001;
inline constexpr EFI_FORM_ID kFavouritesForm = 10002;
inline constexpr EFI_FORM_ID kStartTabForm = 10003;
inline constexpr EFI_FORM_ID kInternalForm = 10004;
inline constexpr EFI_FORM_ID kTuningForm = 10008;
inline constexpr EFI_FORM_ID kAdvancedForm = 10009;
inline constexpr EFI_FORM_ID kMonitorForm = 10012;
inline constexpr EFI_FORM_ID kBootForm = 10014;
inline constexpr EFI_FORM_ID kFamily15ProcessorForm = 10036;
inline constexpr EFI_FORM_ID kInformationForm = 10094;
inline constexpr EFI_FORM_ID kProcessorForm = 10101;
inline constexpr EFI_FORM_ID kDramTimingForm = 10410;
inline constexpr EFI_FORM_ID kSecondDramTimingForm = 10479;
inline constexpr EFI_FORM_ID kGpuSurveyForm = 10599;

// Among the board's own forms.
PAGE_INFO* FindPageByKey(EFI_FORM_ID form_id);
PAGE_INFO* FindPageByKeyAndGuid(EFI_FORM_ID form_id, const EFI_GUID& formset);
PAGE_INFO* FindPageById(UINT16 page_id);

bool IsBoardForm(const PAGE_INFO& page, EFI_FORM_ID form_id);
// False for the pages that are never shown.
bool CanShowPage(const PAGE_INFO& page);

// Null for a top-level page.
PAGE_INFO* GetParentPage(const PAGE_INFO& page);
// The page's ancestors and then the page itself, from the top-level page down.
std::vector<const PAGE_INFO*> GetPagePath(const PAGE_INFO& page);
// The pages that get a tab, in their order.
std::vector<const PAGE_INFO*> GetTopLevelPages();

std::u16string GetPageTitle(const PAGE_INFO& page);

// The question of the page with that pair of keys.
CONTROL_INFO* FindQuestionByKeys(const PAGE_INFO& page, UINT16 key_a, UINT16 key_b);

// The questions that the favourites hold when the user has not chosen any.
std::vector<CONTROL_INFO*> FindDefaultFavourites();
