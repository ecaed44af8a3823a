/*
 * Makes a list row work alone by installing a delegate that reports the activation, so clicks and
 * FireAction reach the owner; Tab is returned as not handled.
 */
#include "ui/controls/list_button.h"

#include "ui/scale.h"
#include "ui/text/text_element.h"
#include "ui/theme.h"

CListButton::CListButton(CViewNode* parent) : CListItem(parent, parent->GetWidth()) {
    text_->SetInset(ScaleX(theme::kGrid), 0);
    text_->SetWidthReduction(0);
    Configure({{UI_ATTR_TEXT_VERTICAL_ALIGN, UI_ALIGN_CENTER}});
    SetDelegate([this](size_t) { ReportIfActionable(CONTROL_ACTION_ACTIVATE); }, 0);
}

bool CListButton::OnKey(SETUP_ACTION action) {
    return action != SETUP_ACTION_TAB && FireOnSelect(action);
}
