#include "setup/pages/progress_box.h"

#include "platform/print.h"
#include "platform/scope.h"
#include "platform/services.h"
#include "platform/text.h"
#include "setup/page_display.h"
#include "setup/style.h"
#include "ui/controls/option_list.h"
#include "ui/input/input_manager.h"
#include "ui/root_element.h"

namespace {

constexpr UINTN kComplete = 100;
constexpr size_t kMostDots = 3;

struct ProgressBox {
    ItemRef Dialog;
    std::u16string Title;
    std::u16string Message;
    std::u16string PercentText;
    UINTN Percent = 0;
    size_t Dots = 0;
};

ItemRef BuildProgressDialog(const ProgressBox& box) {
    return style::Dialog()
        .OnEscape([] { /* Only its owner closes it. */ })
        .Add({
            style::Title([&box] { return box.Title; }).At(225, 254, 600, 36),
            style::Paragraph([&box] { return box.Message; }).At(225, 304, 600, 96),
            style::Text([&box] { return box.PercentText; }).At(300, 404, 400, 40),
            style::ProgressBar()
                .At(300, 450, 400, 30)
                .Value(UI_VALUE_INT64, [&box] { return UI_VALUE::FromInteger(box.Percent); }),
        });
}

// The work is not over before the box closes, so the text stops short of 100 and shows signs of life instead.
std::u16string DescribePercent(ProgressBox& box) {
    std::u16string text = Format(u"Progress: %d%%", std::min(box.Percent, kComplete - 1));
    if (box.Percent == kComplete) {
        text.append(box.Dots, u'.');
        box.Dots = (box.Dots + 1) % (kMostDots + 1);
    }
    return text;
}

void EnablePointer(bool enabled) {
    CRootElement::GetInstance().GetCursorNode()->SetVisible(enabled);
    if (POINTER_DEVICE_PROTOCOL* pointer = CInputManager::GetInstance().GetPointerDevice()) {
        pointer->SetSpeed(pointer, enabled ? kPointerSpeedNormal : kPointerSpeedFrozen);
    }
}

void Draw(ProgressBox& box) {
    if (!box.Dialog) {
        box.Dialog = BuildProgressDialog(box);
    }
    MarkChangedItems(*box.Dialog);
    ShowPage(box.Dialog);
    const ScopedValue modal(gModalDialogActive, true);
    PumpUi();
}

}  // namespace

EFI_STATUS EFIAPI GuiProgressBoxEntry(UINT8 action, const CHAR16* title, const CHAR16* message, const CHAR16*,
                                      UINTN percent, void** handle, POPUP_HOT_KEY*) {
    if (!gST->ConOut) {
        return EFI_NOT_READY;
    }
    if (action == PROGRESS_BOX_UPDATE && !handle) {
        return EFI_UNSUPPORTED;
    }
    ProgressBox& box = gRun.State<ProgressBox>();
    if (action == PROGRESS_BOX_OPEN || action == PROGRESS_BOX_UPDATE) {
        box.Title = ViewOf(title);
        box.Message = ViewOf(message);
        box.Percent = std::min(percent, kComplete);
        box.PercentText = action == PROGRESS_BOX_OPEN ? u"" : DescribePercent(box);
        EnablePointer(false);
        Draw(box);
    } else if (action == PROGRESS_BOX_CLOSE) {
        EnablePointer(true);
        box.Dialog = nullptr;
        GoBack();
    }
    return EFI_SUCCESS;
}
