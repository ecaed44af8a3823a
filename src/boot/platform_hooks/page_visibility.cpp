#include <algorithm>

#include "boot/platform_hooks/setup_hooks.h"
#include "engine/database/setup_database.h"

namespace {

struct PageKey {
    EFI_GUID FormSet;
    EFI_FORM_ID FormId;

    bool operator==(const PageKey&) const = default;
};

// The board's root form and its service form.
constexpr EFI_FORM_ID kBoardRootForm = 10001;
constexpr EFI_FORM_ID kBoardServiceForm = 10013;

constexpr PageKey kHiddenPages[] = {
    {kBoardFormSetGuid, kBoardRootForm},
    {kBoardFormSetGuid, kBoardServiceForm},
    {Guid("941BC855-BF7E-4FCB-882F-7AEAD15C9D47"), 0},
    {Guid("ACA9F304-21E2-4852-9875-7FF4881D67A5"), 0},
};

// The board's tabs hang directly under the root page.
bool IsBoardTab(const PageKey& key) {
    return key.FormSet == kBoardFormSetGuid && std::ranges::count(kBoardTabForms, key.FormId) != 0;
}

}  // namespace

void ApplyPageVisibilityRules() {
    for (PAGE_INFO& page : gPageList) {
        const PageKey key{GetPageFormSet(page).Guid, page.FormId};
        if (IsBoardTab(key)) {
            page.ParentPageId = 0;
        }
        if (std::ranges::count(kHiddenPages, key) != 0) {
            page.Flags = (page.Flags | kPageHidden) & ~kPageDynamic;
        }
    }
}
