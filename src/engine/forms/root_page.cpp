#include "engine/forms/root_page.h"

#include "engine/database/page_store.h"
#include "engine/database/setup_database.h"

namespace {

// A second blank line parts the first seven entries from the rest.
constexpr size_t kEntriesInFirstGroup = 7;

constexpr UINT8 kLinkLength = sizeof(EFI_IFR_QUESTION) + sizeof(EFI_FORM_ID);

}  // namespace

IfrOpcode MakeLinkOpcode(EFI_STRING_ID prompt, EFI_STRING_ID help) {
    EFI_IFR_REF link{};
    link.Prompt = prompt;
    link.Help = help;
    return IfrOpcode::Make(EFI_IFR_REF_OP, link, kLinkLength);
}

void AddRootEntry(const PAGE_INFO& target, const IfrOpcode& link) {
    PAGE_INFO& root = gPageList.front();
    size_t entries = 0;
    for (CONTROL_INFO* control : root.Controls) {
        if (control->DestPageId == target.PageId) {
            control->HiiHandle = target.HiiHandle;
            return;
        }
        entries += control->Type == CONTROL_TYPE_SUBMENU;
    }
    for (int blanks = entries == kEntriesInFirstGroup ? 2 : 1; blanks > 0; --blanks) {
        AddPageControl(root, {});
    }
    CONTROL_INFO entry;
    entry.HiiHandle = target.HiiHandle;
    entry.Type = CONTROL_TYPE_SUBMENU;
    entry.DestPageId = target.PageId;
    entry.Flags = kControlVisible;
    entry.Question = link;
    entry.PromptId = link.As<EFI_IFR_REF>().Prompt;
    entry.HelpId = link.As<EFI_IFR_REF>().Help;
    entry.QuestionKeyA = target.PageId;
    entry.QuestionKeyB = entry.Type;
    AddPageControl(root, std::move(entry));
}
