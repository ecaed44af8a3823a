#pragma once

#include <deque>
#include <memory>

#include "engine/delegates.h"
#include "textui/forms/input_objects.h"
#include "textui/forms/page.h"
#include "textui/forms/page_history.h"

// The setup forms on the text console. Setup is normally presented graphically, so the power-on flow never creates it.
// Its owner repeats until ExitRequest: draw the current page, flush, read an action, offer it to the application and
// then to the page.
class TEXT_APPLICATION final : public TEXT_OBJECT, private TextFormsDelegate {
public:
    TEXT_APPLICATION();
    ~TEXT_APPLICATION() override;

    ACTION_READER& Reader() { return reader_; }
    UINT16 CurrentPageId() const { return current_page_; }

    // Null when no page has a formset. A page stays valid until the next call that follows a change of the formsets.
    TEXT_PAGE* CurrentPage();

    // Hot keys and click areas.
    bool HandleAction(TextAction& action) override;
    bool IsFrameHotKey(const TextAction& action) const;

    // Refreshing pauses while this holds.
    bool IsFocusedControlEditing() const;

    bool CurrentPageIsInconsistent() override;

    // Both stay where they are when there is no such page.
    void OnSubmenuSelected(UINT16 page, EFI_QUESTION_ID question);
    void OnPageTabSelected(UINT16 page);

    // Back to where the user came from, else to the parent, unless the page's values are inconsistent. False when
    // there is nowhere to go.
    bool LeavePage();

    // For a page that is done with an action.
    void RecordPageVisit(UINT16 from_page) { history_.RecordPageVisit(from_page, current_page_); }
    void ApplyFormSetChanges();

    bool ExitRequest = false;

private:
    void OnLanguageChanged() override;
    void Stop() override { ExitRequest = true; }
    void Destroy() override;

    TEXT_PAGE* GetPage(UINT16 page);
    void RebuildPages();
    std::optional<UINT16> FindPageToReturnTo() const;
    void AddClickAreas();
    void GoToParentPage();
    void OnExitClick(SETUP_ACTION command);
    void OnKeyHelpClick(SETUP_ACTION command, UINT32 line);

    ACTION_READER reader_;
    std::deque<TEXT_HOTKEY> hot_keys_;
    std::deque<TEXT_CLICK_AREA> click_areas_;
    std::vector<std::unique_ptr<TEXT_PAGE>> pages_;  // By page id; each is built when it is first shown.
    bool pages_outdated_ = false;
    UINT16 current_page_ = 0;
    PageHistory history_;
};

// Null unless text-mode forms are being shown.
extern std::unique_ptr<TEXT_APPLICATION> gTextApplication;

// Selects the text mode and creates gTextApplication on the first tab. The setup data must have been loaded.
EFI_STATUS CreateTextApplication();
