#include "engine/defaults.h"
#include "engine/exit_actions.h"
#include "tests/host/engine/forms/forms_test.h"

namespace {

using DriverDefaultsTest = FormsTest;

TEST_F(DriverDefaultsTest, ADriverThatHandlesTheDefaultActionHasTheLastWord) {
    constexpr EFI_QUESTION_ID kHandled = 1, kUnhandled = 2;
    driver.buffer = Bytes(driver.buffer.size(), 3);
    LoadForm(Byte({kHandled, 0, EFI_IFR_FLAG_CALLBACK}) + Byte({kUnhandled, 1, EFI_IFR_FLAG_CALLBACK}) +
             Byte({kUnsolicitedQuestionId, 2, EFI_IFR_FLAG_CALLBACK}));
    gStdDefaults.Write(Control(kHandled).VariableIndex, 0, Bytes{4, 4, 4});
    driver.on_callback = [&](const TestFormSet::Call& call) {
        EXPECT_EQ(call.action, EFI_BROWSER_ACTION_DEFAULT_STANDARD);
        call.value->u8 = 7;
        return call.question == kUnhandled ? EFI_UNSUPPORTED : EFI_SUCCESS;
    };

    LoadDefaults(gStdDefaults);
    EXPECT_EQ(GetControlNumber(Control(kHandled)), 7u);
    EXPECT_EQ(GetControlNumber(Control(kUnhandled)), 4u);
    EXPECT_EQ(GetControlNumber(Control(kUnsolicitedQuestionId)), 3u);
}

}  // namespace
