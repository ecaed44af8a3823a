#include "textui/forms/page.h"

#include "engine/confirm_record.h"
#include "engine/database/setup_database.h"
#include "textui/forms/application.h"
#include "textui/screen.h"

namespace {

void PlaceFrameLabel(TEXT_AREA& label, FrameKind kind, TextAlignment alignment) {
    const FRAME_LAYOUT& layout = GetFrameLayout(kind);
    const bool scrollable = kind == FrameKind::kHelp;
    label.SetPosition(layout.Left, layout.Top);
    label.SetDimensions(layout.Width - (scrollable ? 1 : 0), layout.Height);
    label.SetAttributes(layout.Foreground, layout.Background);
    label.SetAlignment(alignment);
    label.SetScrollable(scrollable);
}

}  // namespace

TEXT_PAGE::TEXT_PAGE(TEXT_APPLICATION& application, const PAGE_INFO& record)
    : application_(application), record_(record), frame_(application), tabs_(application, record.PageId) {
    PlaceFrameLabel(title_, FrameKind::kTitle, TextAlignment::kCenter);
    PlaceFrameLabel(help_, FrameKind::kHelp, TextAlignment::kLeft);
    PlaceFrameLabel(key_help_, FrameKind::kKeyHelp, TextAlignment::kLeft);
    PlaceFrameLabel(bottom_line_, FrameKind::kBottomLine, TextAlignment::kCenter);
    FillControlFrame();
    frame_.ResetFocus();
}

void TEXT_PAGE::FillControlFrame() {
    if (record_.PageId != 0) {
        for (const CONTROL_INFO* control : record_.Controls) {
            frame_.AddControl(*control);
        }
        return;
    }
    for (const CONFIRM_RECORD& item : {kConfirmLoadFailSafeDefaults, kConfirmLoadOptimizedDefaults, kConfirmSaveAndExit,
                                       kConfirmExitWithoutSaving, kConfirmSaveAndReset, kConfirmResetWithoutSaving}) {
        CONTROL_INFO control;
        control.HiiHandle = kEngineStrings;
        control.Type = CONTROL_TYPE_PROMPT_ITEM;
        control.Flags = kControlVisible;
        control.PromptId = item.TitleId;
        frame_.AddControl(control);
    }
}

void TEXT_PAGE::UpdateTexts() {
    const FORM_CONTROL* focused = frame_.FocusedControl();
    title_.SetText(record_.TitleId != 0 ? GetHiiString(record_.HiiHandle, record_.TitleId).value_or(u"")
                                        : GetEngineString(gScreenTitleIds.Title));
    help_.SetText(focused ? focused->HelpText() : u"");
    key_help_.SetText(GetEngineString(kStrKeyHelp));
    bottom_line_.SetText(GetEngineString(gScreenTitleIds.Version));
}

void TEXT_PAGE::Draw() {
    if (frame_.IsEditing()) {
        frame_.Draw();
        return;
    }
    frame_.Draw();  // May move the focus, which the help follows.
    UpdateTexts();
    for (TEXT_OBJECT* part : std::initializer_list<TEXT_OBJECT*>{&title_, &tabs_, &help_, &key_help_, &bottom_line_}) {
        part->Draw();
    }
}

bool TEXT_PAGE::HandleAction(TextAction& action) {
    const bool handled =
        frame_.HandleAction(action) || help_.HandleAction(action) || tabs_.HandleAction(action) || HandleEscape(action);
    application_.ApplyFormSetChanges();
    if (handled) {
        application_.RecordPageVisit(record_.PageId);
    }
    return handled;
}

bool TEXT_PAGE::HandleEscape(TextAction& action) {
    if (IsModalPage(record_.PageId)) {
        action.Clear();
        return false;
    }
    return action.Command() == SETUP_ACTION_ESCAPE && !frame_.IsEditing() && application_.LeavePage();
}
