#include "ui/controls/list_button.h"

CListButton::CListButton(CViewNode* parent) : CListItem(parent, parent->GetWidth()) {
    SetDelegate([this](size_t) { ReportIfActionable(CONTROL_ACTION_ACTIVATE); }, 0);
}

bool CListButton::OnKey(SETUP_ACTION action) {
    return action != SETUP_ACTION_TAB && FireOnSelect(action);
}
