#pragma once

#include "ui/containers/page_container.h"

// The frame of the setup pages. Left and right move along its tab row, and its owner learns which item has the focus.
class COrvaSetupPageContainer final : public CPageContainer {
public:
    static constexpr CLASS_INFO kClassInfo{u"COrvaSetupPageContainer"};

    using CPageContainer::CPageContainer;

    const CLASS_INFO* GetClassInfo() const override { return &kClassInfo; }
    bool OnKey(SETUP_ACTION) override { return false; }
    void OnMessage(UI_MESSAGE message) override;

private:
    void SendKeyToTabRow(SETUP_ACTION action);
    void ReportFocusedItem();

    bool in_tab_row_ = false;
};
