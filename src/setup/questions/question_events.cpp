#include "setup/questions/question_events.h"

#include "boot/options/option_deletion.h"
#include "engine/exit_actions.h"
#include "engine/forms/driver_callback.h"
#include "engine/forms/question_value.h"
#include "setup/main_setup.h"
#include "setup/page_display.h"
#include "setup/pages/advanced_frame.h"
#include "setup/questions/question_values.h"
#include "setup/questions/special_controls.h"
#include "ui/render/compositor.h"

namespace {

EFI_STATUS TellDriver(const CONTROL_INFO& question) {
    if (!question.IsInteractive()) {
        return EFI_SUCCESS;
    }
    const EFI_STATUS status = InvokeDriverCallback(question, DRIVER_CALLBACK_CHANGE);
    // A driver may have shown a text popup of its own, which the pages know nothing of.
    CCompositor::GetInstance().InvalidateScreen();
    return status;
}

// The engine puts the old value back when the driver refuses the one that `write` stores.
bool Change(const CONTROL_INFO& question, const std::function<EFI_STATUS()>& write) {
    SaveQuestionOldValue(&question);
    const bool accepted = !EFI_ERROR(write()) && !EFI_ERROR(TellDriver(question));
    if (accepted && IsSetting(question) && question.Has(kControlResetRequired)) {
        gResetOnExit = true;
    }
    RefreshAllPages();
    return accepted;
}

void DeleteOption(const CONTROL_INFO& list, UINT16 number) {
    list.VariableIndex == VARIABLE_INDEX_DELETE_BOOT_OPTION ? DeleteBootOption(number) : DeleteDriverOption(number);
    RebuildTabPage();
}

}  // namespace

void FollowLink(CONTROL_INFO& link) {
    const bool handled = RunSpecialControl(link);
    if (link.DestPageId == kNoPage || (handled && !link.IsInteractive())) {
        return;
    }
    SaveQuestionOldValue(nullptr);
    const EFI_STATUS status = TellDriver(link);
    if ((status == EFI_SUCCESS || status == EFI_UNSUPPORTED) && link.DestPageId != link.PageId) {
        OpenSubPage(link.PageId, link.DestPageId);
    } else {
        RebuildTabPage();
    }
}

void RunActionQuestion(const CONTROL_INFO& action) {
    ProcessActionConfig(action);
    SaveQuestionOldValue(nullptr);
    TellDriver(action);
    RefreshAllPages();
}

void ChooseOption(const CONTROL_INFO& one_of, size_t index) {
    const QuestionOptions options = GetOptionList(one_of);
    if (index >= options.Items.size()) {
        return RefreshAllPages();
    }
    const UINT64 value = options.Items[index].Value;
    if (!Change(one_of, [&] { return SetControlNumber(one_of, value); })) {
        return;
    }
    if (one_of.VariableIndex == VARIABLE_INDEX_LANGUAGE) {
        AdoptCachedLanguage();
    } else if (IsDeletionList(one_of) && index != 0) {
        DeleteOption(one_of, static_cast<UINT16>(value));
    }
}

void ChangeNumber(const CONTROL_INFO& question, UINT64 number) {
    Change(question, [&] { return SetControlNumber(question, number); });
}

void ChangeString(const CONTROL_INFO& question, std::u16string_view text) {
    Bytes value = ToBytes(ContentBytes(text));
    value.resize(GetQuestionWidth(question.Question));
    Change(question, [&] { return SetControlValue(question, value); });
}

void ChangeDateTime(const CONTROL_INFO& question, const EFI_TIME& value) {
    EFI_TIME time{};
    GetDateTimeValue(question, time);
    if (question.Type == CONTROL_TYPE_DATE) {
        time.Year = value.Year;
        time.Month = value.Month;
        time.Day = value.Day;
    } else {
        time.Hour = value.Hour;
        time.Minute = value.Minute;
        time.Second = value.Second;
    }
    // A value that lives in the clock is none of the driver's business.
    if ((question.Question.As<EFI_IFR_DATE>().Flags & QF_STORAGE) != QF_STORAGE_NORMAL) {
        SetDateTimeValue(question, time);
        RefreshAllPages();
    } else {
        Change(question, [&] { return SetDateTimeValue(question, time); });
    }
}
