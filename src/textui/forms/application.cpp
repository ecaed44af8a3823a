#include "textui/forms/application.h"

#include <algorithm>

#include "engine/confirm_record.h"
#include "engine/database/setup_database.h"
#include "engine/defaults.h"
#include "engine/engine_state.h"
#include "engine/exit_actions.h"
#include "engine/forms/conditions.h"
#include "engine/forms/formset_changes.h"
#include "engine/hooks.h"
#include "platform/state_reset.h"
#include "textui/forms/text_forms_host.h"
#include "textui/popups/message_box.h"

std::unique_ptr<TEXT_APPLICATION> gTextApplication;
TextFormsHost* gTextFormsHost = nullptr;

namespace {

// The lines of kStrKeyHelp that can be clicked.
enum KeyHelpLine : UINT32 {
    kGeneralHelpLine = 4,
    kPreviousValuesLine,
    kOptimizedDefaultsLine,
    kSaveAndExitLine,
    kExitLine,
};

struct ClickLayout {
    UINTN Columns;
    UINTN Rows;
    TEXT_CLICK_AREA::Bounds Controls;
    TEXT_CLICK_AREA::Bounds Help;
    TEXT_CLICK_AREA::Bounds KeyHelp;
};

constexpr ClickLayout kClickLayouts[] = {
    {kMaxScreenColumns, kMaxScreenRows, {1, 3, 65, 29}, {67, 3, 99, 14}, {67, 16, 99, 29}},
    {kFallbackScreenColumns, kFallbackScreenRows, {1, 3, 52, 21}, {54, 3, 78, 11}, {54, 13, 78, 21}},
};

const StateReset kReset([] {
    gTextApplication.reset();
    gTextFormsHost = nullptr;
});

bool IsPagePresent(UINT16 page) {
    const PAGE_INFO* record = GetPageRecord(page);
    return record && record->HiiHandle;
}

UINT16 FindStartPage() {
    const std::vector<UINT16> tabs = ListTabPages();
    return tabs.empty() ? 0 : tabs.front();
}

}  // namespace

// Kept in the image for boards that present their forms as text.
[[gnu::used, gnu::retain]] EFI_STATUS CreateTextApplication() {
    if (gPageList.empty()) {
        return EFI_OUT_OF_RESOURCES;
    }
    gTextApplication.reset();
    SetupTextLayout();
    gTextApplication = std::make_unique<TEXT_APPLICATION>();
    return EFI_SUCCESS;
}

TEXT_APPLICATION::TEXT_APPLICATION() : current_page_(FindStartPage()) {
    if (gTextFormsHost) {
        for (TextFormsHost::HotKey& key : gTextFormsHost->HotKeys()) {
            hot_keys_.emplace_back(key.ScanCode, std::move(key.Handler));
        }
    }
    AddClickAreas();
    gApplicationActionReader = &reader_;
    gTextForms = this;
}

TEXT_APPLICATION::~TEXT_APPLICATION() {
    gApplicationActionReader = nullptr;
    gTextForms = nullptr;
}

void TEXT_APPLICATION::AddClickAreas() {
    for (const ClickLayout& layout : kClickLayouts) {
        if (layout.Columns == gScreenColumns && layout.Rows == gScreenRows) {
            click_areas_.emplace_back(layout.Controls, [this](SETUP_ACTION command, UINT32) { OnExitClick(command); });
            click_areas_.emplace_back(layout.Help, nullptr);
            click_areas_.emplace_back(layout.KeyHelp, std::bind_front(&TEXT_APPLICATION::OnKeyHelpClick, this));
        }
    }
}

TEXT_PAGE* TEXT_APPLICATION::CurrentPage() {
    if (std::exchange(pages_outdated_, false)) {
        RebuildPages();
    }
    return GetPage(current_page_);
}

TEXT_PAGE* TEXT_APPLICATION::GetPage(UINT16 page) {
    if (!IsPagePresent(page)) {
        return nullptr;
    }
    pages_.resize(gPageList.size());
    if (!pages_[page]) {
        pages_[page] = std::make_unique<TEXT_PAGE>(*this, gPageList[page]);
    }
    return pages_[page].get();
}

void TEXT_APPLICATION::RebuildPages() {
    const bool was_shown = current_page_ < pages_.size() && pages_[current_page_];
    const std::optional<size_t> focus = was_shown ? pages_[current_page_]->Frame().FocusIndex() : std::nullopt;
    pages_.clear();
    if (!IsPagePresent(current_page_)) {
        OnPageTabSelected(FindStartPage());
    } else if (focus) {
        GetPage(current_page_)->Frame().FocusFrameControl(*focus);
    }
}

bool TEXT_APPLICATION::HandleAction(TextAction& action) {
    // Esc is among the hot keys, but inside a page it first has to close a popup or lead back.
    const bool escape_is_for_page =
        action.KeyCommand() == SETUP_ACTION_ESCAPE && (IsFocusedControlEditing() || FindPageToReturnTo());
    const auto takes_action = [&](TEXT_OBJECT& object) { return object.HandleAction(action); };
    return (!escape_is_for_page && std::ranges::any_of(hot_keys_, takes_action)) ||
           (IsPagePresent(current_page_) && !IsModalPage(current_page_) &&
            std::ranges::any_of(click_areas_, takes_action)) ||
           action.IsSilentKey();
}

bool TEXT_APPLICATION::IsFrameHotKey(const TextAction& action) const {
    return std::ranges::any_of(hot_keys_, [&](const TEXT_HOTKEY& key) { return key.Matches(action); });
}

bool TEXT_APPLICATION::IsFocusedControlEditing() const {
    return current_page_ < pages_.size() && pages_[current_page_] && pages_[current_page_]->Frame().IsEditing();
}

void TEXT_APPLICATION::OnSubmenuSelected(UINT16 page, EFI_QUESTION_ID question) {
    TEXT_PAGE* target = GetPage(page);
    if (!target) {
        return;
    }
    current_page_ = page;
    if (question != 0) {
        target->Frame().FocusQuestion(question);
    }
}

void TEXT_APPLICATION::OnPageTabSelected(UINT16 page) {
    if (IsPagePresent(page)) {
        current_page_ = page;
        history_.Clear();
    }
}

std::optional<UINT16> TEXT_APPLICATION::FindPageToReturnTo() const {
    if (const std::optional<UINT16> previous = history_.FindPreviousPage(current_page_)) {
        return previous;
    }
    const PAGE_INFO* page = GetPageRecord(current_page_);
    const UINT16 parent = page ? page->ParentPageId : 0;
    return parent != 0 && parent != current_page_ && IsPagePresent(parent) ? std::optional(parent) : std::nullopt;
}

bool TEXT_APPLICATION::LeavePage() {
    const std::optional<UINT16> target = FindPageToReturnTo();
    if (target && !CurrentPageIsInconsistent()) {
        if (TEXT_PAGE* page = GetPage(current_page_)) {
            page->Frame().ResetFocus();
        }
        current_page_ = *target;
    }
    return target.has_value();
}

void TEXT_APPLICATION::ApplyFormSetChanges() {
    if (IsHiiUpdatePending() && !IsFocusedControlEditing() && !gInDriverCallback) {
        ApplyPendingHiiNotifications();
        pages_outdated_ = true;
    }
}

// Every draw fetches its strings afresh, so there is nothing to rebuild.
void TEXT_APPLICATION::OnLanguageChanged() {
    MarkRowsDirty(0, gScreenRows - 1);
}

bool TEXT_APPLICATION::CurrentPageIsInconsistent() {
    const PAGE_INFO* page = GetPageRecord(current_page_);
    return page && CheckInconsistentIf(*page);
}

void TEXT_APPLICATION::Destroy() {
    gTextApplication.reset();
}

void TEXT_APPLICATION::GoToParentPage() {
    const UINT16 from_page = current_page_;
    if (gPageList[current_page_].ParentPageId == 0) {
        ExitRequest = DiscardAndExit();
    } else if (LeavePage()) {
        RecordPageVisit(from_page);
    }
}

void TEXT_APPLICATION::OnExitClick(SETUP_ACTION command) {
    if (command == SETUP_ACTION_ESCAPE) {
        ExitRequest = DiscardAndExit();
    }
}

void TEXT_APPLICATION::OnKeyHelpClick(SETUP_ACTION command, UINT32 line) {
    if ((command != SETUP_ACTION_CLICK && command != SETUP_ACTION_SELECT) ||
        (current_page_ == 0 && line < kSaveAndExitLine)) {
        return;
    }
    switch (line) {
    case kGeneralHelpLine:
        RunMessageBox(kGeneralHelpMessage, MessageBoxType(MSGBOX_TYPE_OK, TextAlignment::kLeft));
        break;
    case kPreviousValuesLine:
        LoadPreviousValues(/*confirm=*/true);
        break;
    case kOptimizedDefaultsLine:
        InvokeLoadOptimizedDefaultsHook(gStdDefaults, &kConfirmLoadOptimizedDefaults);
        break;
    case kSaveAndExitLine:
        ExitRequest = SaveChanges(&kConfirmSaveAndExit);
        gExitAfterSave |= ExitRequest;
        break;
    case kExitLine:
        GoToParentPage();
        break;
    default:
        break;
    }
}
