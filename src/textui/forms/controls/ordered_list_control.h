#pragma once

#include "textui/forms/controls/one_of_control.h"

// Shows all its items, one to a row. In the popup they are moved with '+' and '-', or dragged; however the popup is
// closed, the order is stored.
class ORDERED_LIST_CONTROL : public OPTION_CONTROL {
public:
    using OPTION_CONTROL::OPTION_CONTROL;

    UINTN GetControlHeight() override;

protected:
    UINTN FitPopupWidth(UINTN width, UINTN widest_entry) const override;

private:
    void DrawShown() override;
    bool HandleInput(const TextAction& action) override;

    void ReloadOrderItems();
    SETUP_ACTION FollowDrag(const TextAction& action);
    void MoveOrderItem(bool up);
    void WriteOrderValue();

    bool dragging_ = false;
};
