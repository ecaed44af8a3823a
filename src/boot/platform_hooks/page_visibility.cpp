#include <algorithm>

#include "boot/platform_hooks/setup_hooks.h"
#include "engine/database/setup_database.h"

namespace {

struct PageKey {
    EFI_GUID FormSet;
    EFI_FORM_ID FormId;

    bool operator==(const PageKey&) const = default;
};

constexpr PageKey kRootPages[] = {
    {kBoardFormSetGuid, 0x2712}, {kBoardFormSetGuid, 0x2713}, {kBoardFormSetGuid, 0x2718}, {kBoardFormSetGuid, 0x2719},
    {kBoardFormSetGuid, 0x271C}, {kBoardFormSetGuid, 0x271E}, {kBoardFormSetGuid, 0x2720}, {kBoardFormSetGuid, 0x2721},
};

constexpr PageKey kHiddenPages[] = {
    {kBoardFormSetGuid, 0x2711},
    {kBoardFormSetGuid, 0x271D},
    {Guid("941BC855-BF7E-4FCB-882F-7AEAD15C9D47"), 0},
    {Guid("ACA9F304-21E2-4852-9875-7FF4881D67A5"), 0},
};

}  // namespace

void ApplyPageVisibilityRules() {
    for (PAGE_INFO& page : gPageList) {
        const PageKey key{GetPageFormSet(page).Guid, page.FormId};
        if (std::ranges::count(kRootPages, key) != 0) {
            page.ParentPageId = 0;
        }
        if (std::ranges::count(kHiddenPages, key) != 0) {
            page.Flags = (page.Flags | kPageHidden) & ~kPageDynamic;
        }
    }
}
