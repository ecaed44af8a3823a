#include "setup/pages/password_dialog.h"

#include "setup/pages/confirm_dialog.h"
#include "setup/questions/password_check.h"
#include "setup/questions/question_values.h"
#include "setup/style.h"

namespace {

constexpr int kFontLargeTitle = 25;
constexpr int kFontField = 15;

// The typed texts exist only in these widgets, which wipe them when the dialog goes.
struct Fields {
    SETUP_ITEM* Current = nullptr;
    SETUP_ITEM* New = nullptr;
    SETUP_ITEM* Confirmation = nullptr;
};

Action Retry(const QuestionRef& question) {
    return [question] { ShowPasswordDialog(question); };
}

void ShowResult() {
    RefreshAllPages();
    GoBack();
}

void Clear(const QuestionRef& question) {
    ClearPassword(question->Control()) ? ShowResult() : ShowConfirmDialog(kInvalidPasswordMessage, {Retry(question)});
}

void PasswordDialogOk(const QuestionRef& question, const Fields& fields) {
    const PasswordCheck result =
        CheckPasswordFields(question->Control(), {fields.Current ? GetFieldText(*fields.Current) : u"",
                                                  GetFieldText(*fields.New), GetFieldText(*fields.Confirmation)});
    switch (result) {
    case PasswordCheck::kStored:
        return ShowResult();
    case PasswordCheck::kClearRequested:
        return ShowConfirmDialog(kStrWarning, kStrClearOldPassword, {[question] { Clear(question); }, Retry(question)});
    case PasswordCheck::kInvalid:
        return ShowConfirmDialog(kInvalidPasswordMessage, {Retry(question)});
    case PasswordCheck::kWrongCurrent:
        return ShowConfirmDialog(kStrError, kStrInvalidCurrentPassword, {Retry(question)});
    }
}

}  // namespace

void ShowPasswordDialog(QuestionRef question) {
    constexpr int kRowPitch = 48;
    PAGE_ELEMENT dialog = style::Dialog().HidesInputPanel().Add({
        style::Title(kStrEnterPassword).At(200, 244, 600, 40).Font(kFontLargeTitle),
    });

    int y = 350;
    const auto add_field = [&](EFI_STRING_ID label, SETUP_ITEM*& field) {
        dialog.Add({
            style::Text(label).At(200, y, 200, 30).Font(kFontField),
            style::PasswordField(GetTextLimits(question->Control()).Maximum)
                .At(460, y, 280, 30)
                .Font(kFontField)
                .As(field),
        });
        y += kRowPitch;
    };
    Fields fields;
    if (NeedsCurrentPassword(question->Control())) {
        add_field(kStrEnterCurrentPassword, fields.Current);
    }
    add_field(kStrCreateNewPassword, fields.New);
    add_field(kStrConfirmNewPassword, fields.Confirmation);

    ShowPage(dialog.Add({
        style::PrimaryButton(kStrOk, [question, fields] { PasswordDialogOk(question, fields); }).At(500, 526, 100, 36),
        style::Button(kStrCancel, GoBack).At(615, 526, 115, 36),
    }));
}
