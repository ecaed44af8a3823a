#include "ui/containers/setup_page_container.h"

#include "platform/scope.h"
#include "ui/containers/horizontal_list_container.h"

void COrvaSetupPageContainer::OnMessage(UI_MESSAGE message) {
    if (message == UI_MSG_LEFT || message == UI_MSG_RIGHT) {
        SendKeyToTabRow(*KeyOfMessage(message));
    } else if (message == UI_MSG_NEXT) {
        GetNode()->SendMessageToAncestors(message);
    } else if (message == UI_MSG_FOCUS_GAINED) {
        RecordFocusedChild();
        ReportFocusedItem();
    }
}

void COrvaSetupPageContainer::SendKeyToTabRow(SETUP_ACTION action) {
    // A row that does not wrap sends the key back up at its end.
    if (in_tab_row_) {
        return;
    }
    const ScopedValue in_tab_row(in_tab_row_, true);
    for (CViewNode* child : GetNode()->Children()) {
        if (ElementOf<CHorizontalListContainer>(child)) {
            child->OnKey(action);
            return;
        }
    }
}

void COrvaSetupPageContainer::ReportFocusedItem() {
    const CViewNode* child = GetNode()->GetFocusedChild();
    if (const CControl* item = ElementOf<CPageContainer>(child) ? ControlOf(child->GetFocusedDescendant()) : nullptr) {
        CONTROL_EVENT event{.Action = CONTROL_ACTION_FOCUS_ITEM, .Item = item->GetCallbackContext()};
        Report(event);
    }
}
