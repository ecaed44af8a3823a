#pragma once

#include <set>

#include "engine/forms/form_presenter.h"
#include "ui/toolkit_host.h"

// Answers the toolkit and the form engine for as long as it exists.
class SetupHost final : public CToolkitHost, public FormPresenter {
public:
    SetupHost();
    ~SetupHost() override;

    SETUP_ACTION MapKeyToAction(const UI_KEY_RECORD& key) override;
    void OnMainLoopPass() override;
    void OnLoopPass() override;
    void ShowInvalidRange(CONTROL_CONTEXT* context) override;
    void ShowInputPanelForEdit(std::optional<UI_INPUT_MODE> mode) override;
    void HideInputPanel() override;
    bool IsInputPanelPressed() const override;
    bool InputPanelHitTest(int x, int y) override;

    void AskSaveAndExit() override;
    void AskExitWithoutSaving() override;
    void AskResetWithoutSaving() override;
    void LeaveEnginePage() override;
    void OpenTabPage(UINT16 page_id) override;
    // Only the open page has rows, so every change of the formsets comes down to building those again, when it shows
    // any of the pages that changed.
    void RetireTabPage(const PAGE_INFO& page) override {
        forms_changed_ = true;
        changed_pages_.insert(page.PageId);
    }
    void BindPageRecords() override { forms_changed_ = true; }
    void BuildTabPages(UINT16 first, UINT16 end) override {
        forms_changed_ = true;
        for (UINT16 page = first; page < end; ++page) {
            changed_pages_.insert(page);
        }
    }

private:
    bool forms_changed_ = false;
    std::set<UINT16> changed_pages_;
};
