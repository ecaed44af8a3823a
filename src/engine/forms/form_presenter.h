#pragma once

#include "engine/database/records.h"

// What the form engine needs of the screen that shows its pages.
class FormPresenter {
public:
    // Each opens a confirmation and returns; the dialog carries out the answer.
    virtual void AskSaveAndExit() = 0;
    virtual void AskExitWithoutSaving() = 0;
    virtual void AskResetWithoutSaving() = 0;

    // A driver asks to leave the page that is shown.
    virtual void LeaveEnginePage() = 0;

    // The page is about to lose its formset: whatever shows it must not be found by page id again.
    virtual void RetireTabPage(const PAGE_INFO& page) = 0;

    // A formset was parsed while setup runs.
    virtual void BindPageRecords() = 0;

    // Builds the pages from `first` up to, but not including, `end`.
    virtual void BuildTabPages(UINT16 first, UINT16 end) = 0;
    virtual void OpenTabPage(UINT16 page_id) = 0;

protected:
    ~FormPresenter() = default;
};

// Null while no pages are shown.
extern FormPresenter* gFormPresenter;
