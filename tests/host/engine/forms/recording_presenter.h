#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/forms/form_presenter.h"

// Notes what the engine wants of the screen.
struct RecordingPresenter : FormPresenter {
    virtual ~RecordingPresenter() = default;

    void AskSaveAndExit() override { asked += "save"; }
    void AskExitWithoutSaving() override { asked += "exit"; }
    void AskResetWithoutSaving() override { asked += "reset"; }
    void LeaveEnginePage() override { asked += "leave"; }
    void BindPageRecords() override {}
    void RetireTabPage(const PAGE_INFO& page) override { retired.push_back(page.PageId); }
    void BuildTabPages(UINT16 first, UINT16) override { built.push_back(first); }
    void OpenTabPage(UINT16 page_id) override { opened = page_id; }

    std::string asked;
    std::vector<UINT16> retired;
    std::vector<UINT16> built;
    std::optional<UINT16> opened;
};
