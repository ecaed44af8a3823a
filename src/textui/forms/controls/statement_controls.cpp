#include "textui/forms/controls/statement_controls.h"

#include "engine/forms/driver_callback.h"
#include "engine/forms/question.h"
#include "engine/forms/question_value.h"
#include "platform/uefi/console.h"
#include "textui/drawing.h"
#include "textui/forms/application.h"
#include "textui/forms/text_forms_host.h"
#include "textui/screen.h"
#include "textui/text_layout.h"

void SUBTITLE_CONTROL::DrawShown() {
    DrawPrompt((grayed_ ? EFI_DARKGRAY : EFI_BLACK) | colors_.TextBackground);
}

UINTN STATIC_TEXT_CONTROL::GetControlHeight() {
    return std::max(FORM_CONTROL::GetControlHeight(), WrapText(SecondText(), SecondTextColumns()).size());
}

void STATIC_TEXT_CONTROL::DrawShown() {
    const UINT8 attribute = EFI_DARKGRAY | colors_.TextBackground;
    DrawPrompt(attribute);
    DrawText(ValueColumn(), SecondTextColumns(), SecondText(), attribute);
}

std::u16string STATIC_TEXT_CONTROL::SecondText() const {
    return Text(record_.Question.As<EFI_IFR_TEXT>().TextTwo);
}

// The arrow and a blank stand in the indent before the prompt. On one row an unfocused link is blue whatever the
// colour hook gives its prompts.
void SUBMENU_CONTROL::DrawShown() {
    const std::u16string prompt = Prompt();
    const std::u16string arrow{glyph::kRightArrow, u' '};
    if (Height < 2) {
        const UINT8 foreground =
            grayed_ ? EFI_DARKGRAY : (has_focus_ ? colors_.SelectedLabelForeground : UINT8{EFI_BLUE});
        DrawString(Column - gControlIndent, Row, Ellipsize(arrow + prompt, Width + 2, SaturatingSub(Width, 2)),
                   foreground | LinkBackground());
        return;
    }
    const UINT8 attribute = (PromptAttribute() & 0x0F) | LinkBackground();
    DrawText(Column, Width, prompt, attribute);
    DrawString(Column - gControlIndent, Row, arrow, attribute);
}

UINT8 SUBMENU_CONTROL::LinkBackground() const {
    return has_focus_ ? colors_.SelectedBackground : colors_.Background;
}

// The page changes before the driver hears of it; a driver that objects sends the user back.
bool SUBMENU_CONTROL::HandleInput(const TextAction& action) {
    if (!has_focus_ || CommandInside(action) != SETUP_ACTION_SELECT) {
        return false;
    }
    application_.OnSubmenuSelected(record_.DestPageId, record_.DestQuestionId);
    SaveQuestionOldValue(nullptr);
    const EFI_STATUS answer = NotifyDriver();
    if (EFI_ERROR(answer) && answer != EFI_UNSUPPORTED) {
        application_.OnSubmenuSelected(record_.PageId, record_.DestQuestionId);
        return true;
    }
    RunSpecialControlAction();
    return true;
}

void SUBMENU_CONTROL::RunSpecialControlAction() {
    if (!gTextFormsHost) {
        return;
    }
    const TextFormsHost::SpecialActionOutcome outcome = gTextFormsHost->RunSpecialControlAction(record_);
    if (outcome.ConsoleUsed) {
        ClearTextScreen();
    }
    application_.ExitRequest = outcome.ExitRequest.value_or(application_.ExitRequest);
}

bool RESET_BUTTON_CONTROL::HandleInput(const TextAction& action) {
    constexpr UINT16 kNoDefaultStore = 0xFFFF;
    const UINT16 store = record_.Question.As<EFI_IFR_RESET_BUTTON>().DefaultId;
    return action.Command() == SETUP_ACTION_SELECT && record_.Question.Code() == EFI_IFR_RESET_BUTTON_OP &&
           store != kNoDefaultStore && !EFI_ERROR(LoadPageDefaults(record_, static_cast<UINT8>(store)));
}

bool ACTION_CONTROL::HandleInput(const TextAction& action) {
    if (CommandInside(action) != SETUP_ACTION_SELECT) {
        return false;
    }
    NoteResetRequired();
    ProcessActionConfig(record_);
    SaveQuestionOldValue(nullptr);
    NotifyDriver();
    return true;
}

// The countdown also runs from 0, so without an interval it expires every 256 ticks.
bool ACTION_CONTROL::HandleTick() {
    if (--refresh_countdown_ != 0) {
        return false;
    }
    refresh_countdown_ = record_.RefreshInterval;
    const bool is_periodic =
        record_.IsInteractive() && GetSuppressIfValue(record_.Condition, record_.Question) == kPeriodicActionMarker;
    return !is_periodic || !EFI_ERROR(InvokePeriodicActionCallback(record_));
}
