#include "tools/fans/chassis_dialog.h"

#include <memory>

#include "setup/page_display.h"
#include "setup/style.h"
#include "string_ids.h"
#include "ui/controls/image_button.h"

namespace {

struct CHASSIS_GROUP_ROW {
    FAN_HEADER Header;
    UINT16 Name;
};

constexpr CHASSIS_GROUP_ROW gChassisGroupTable[] = {
    {FAN_HEADER_CHA1, kStrChassis1},
    {FAN_HEADER_CHA2, kStrChassis2},
    {FAN_HEADER_CHA3, kStrChassis3},
};

constexpr int kLeft = 225;
constexpr int kWidth = 565;
constexpr int kRowPitch = 40;
constexpr int kButtonY = 534;

struct ChassisBox {
    SETUP_ITEM* Item = nullptr;
    bool Locked = false;
};

using ChassisBoxes = std::array<ChassisBox, std::size(gChassisGroupTable)>;

CImageButton& CheckBoxOf(const SETUP_ITEM& item) {
    return *item.WidgetAs<CImageButton>();
}

void OnChassisApplyAllBox(ChassisBoxes& boxes, bool all) {
    for (ChassisBox& box : boxes) {
        if (!box.Locked) {
            CImageButton& check_box = CheckBoxOf(*box.Item);
            SetItemState(*box.Item, all && !check_box.IsSelected() ? CONTROL_STATE_DISABLED : CONTROL_STATE_NORMAL);
            check_box.SetSelected(all);
        }
    }
}

SETUP_ITEM& AddCheckRow(PAGE_ELEMENT& dialog, int y, UINT16 name, std::function<void(bool)> changed = {}) {
    PAGE_ELEMENT box(ElementKind::kImageButton);
    const Action toggle = [item = box.Item(), changed] {
        CImageButton& check_box = CheckBoxOf(*item);
        if (check_box.IsOperable()) {
            check_box.SetSelected(!check_box.IsSelected());
            if (changed) {
                changed(check_box.IsSelected());
            }
        }
    };
    dialog.Add({
        box.At(kLeft, y + 6, 20, 20).OnActivate(toggle),
        style::MenuButton(name, toggle)
            .At(kLeft + 20, y, kWidth - 20, theme::kRowHeight)
            .Focusable(false)
            .With({{UI_ATTR_FIRE_WHEN_NOT_FOCUSABLE, true}}),
    });
    return *box.Item();
}

}  // namespace

void ShowChassisDialog(FAN_HEADER current, std::function<void(FAN_HEADER)> apply, std::function<void()> close) {
    const auto boxes = std::make_shared<ChassisBoxes>();
    PAGE_ELEMENT dialog = style::Dialog().OnEscape(close).Add({
        style::Title(kStrChassisGroup).At(kLeft, 239, kWidth, 36),
        style::Divider(kLeft, 283, kWidth),
    });

    int y = 300;
    for (size_t i = 0; i < boxes->size(); ++i, y += kRowPitch) {
        SETUP_ITEM& item = AddCheckRow(dialog, y, gChassisGroupTable[i].Name);
        (*boxes)[i] = {&item, gChassisGroupTable[i].Header == current};
        if ((*boxes)[i].Locked) {
            item.State = CONTROL_STATE_DISABLED;
            item.Preparations.push_back([](CControl& box) { static_cast<CImageButton&>(box).SetSelected(true); });
        }
    }
    dialog.Add(style::Divider(kLeft, y + 8, kWidth));
    AddCheckRow(dialog, y + 24, kStrChassisApplyAll, [boxes](bool all) { OnChassisApplyAllBox(*boxes, all); });

    const Action accept = [boxes, apply, close] {
        for (size_t i = 0; i < boxes->size(); ++i) {
            if (CheckBoxOf(*(*boxes)[i].Item).IsSelected()) {
                apply(gChassisGroupTable[i].Header);
            }
        }
        close();
    };
    ShowPage(dialog.Add({
        style::PrimaryButton(kStrOk, accept).At(520, kButtonY),
        style::Button(kStrCancel, close).At(660, kButtonY),
    }));
}
