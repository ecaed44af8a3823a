#include "engine/forms/formset_changes.h"

#include "board_forms.h"
#include "engine/engine_state.h"
#include "engine/exit_actions.h"
#include "tests/host/engine/forms/forms_test.h"
#include "tests/host/engine/forms/recording_presenter.h"

namespace {

class FormSetChangesTest : public FormsTest, public RecordingPresenter {
protected:
    void Show(const Ifr& forms) {
        driver.Publish(forms);
        LoadSetup();
        gFormPresenter = this;
        gCurrentPageIndex = Page().PageId;
    }

    static std::optional<UINT64> PublishedCount() {
        return ReadVariableAs<UINT64>(board_forms::kDynamicPageCountVariable);
    }
};

TEST_F(FormSetChangesTest, AFormSetThatACallbackAddsArrivesBetweenFrames) {
    Show(Form(1, Byte({1, 0, EFI_IFR_FLAG_CALLBACK})));
    TestFormSet added(2);
    added.buffer[3] = 33;
    driver.on_callback = [&](const TestFormSet::Call& call) {
        if (call.action == EFI_BROWSER_ACTION_CHANGED) {
            added.Publish(Form(1, {}));
            added.Update(Form(7, Byte({1, 3})));
        }
        return EFI_SUCCESS;
    };
    Change(Control(1), 1);
    EXPECT_EQ(PublishedCount(), 1u);

    ApplyPendingHiiNotifications();
    EXPECT_EQ(PublishedCount(), 2u);
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(gPageList[built[0]].FormId, 7);
    EXPECT_EQ(GetControlNumber(*GetPageControl(built[0], 0)), 33u);
    EXPECT_EQ(opened, std::nullopt);
}

TEST_F(FormSetChangesTest, AddingAndRemovingChangesNothing) {
    Show(Form(1, {}));
    const size_t pages = gPageList.size();
    TestFormSet passing(2);
    passing.Publish(Form(1, {}));
    passing.Withdraw();
    ApplyPendingHiiNotifications();
    EXPECT_EQ(PublishedCount(), 1u);
    EXPECT_EQ(gPageList.size(), pages);
    EXPECT_FALSE(IsHiiUpdatePending());
}

TEST_F(FormSetChangesTest, AnUpdateKeepsThePageItsQuestionsAndTheirEdits) {
    Show(Form(1, Byte({1, 0}) + Byte({2, 1}) + Byte({3})) + Form(2, Byte({6, 3})));
    const std::vector<UINT16> page = {Page().PageId};
    const CONTROL_INFO& kept = Control(1);
    const CONTROL_INFO& dropped = Control(2);
    SetControlNumber(kept, 11);
    SetControlNumber(Control(3), 33);
    const size_t pages = gPageList.size();

    driver.Update(Form(1, Byte({4}) + Byte({1, 0}) + Byte({3})) + Form(2, Byte({6, 3})));
    ApplyPendingHiiNotifications();
    EXPECT_EQ(retired, (std::vector<UINT16>{page[0], UINT16(page[0] + 1)}));
    EXPECT_EQ(built, retired);
    EXPECT_EQ(opened, page[0]);
    EXPECT_EQ(gPageList.size(), pages);
    EXPECT_EQ(PublishedCount(), 1u);
    EXPECT_EQ(&Control(1), &kept);
    EXPECT_EQ(GetControlNumber(kept), 11u);
    EXPECT_EQ(GetControlNumber(Control(3)), 33u);

    EXPECT_EQ(GetQuestionMaximum(dropped.Question), 0xFFu);
    EXPECT_TRUE(EFI_ERROR(SetControlNumber(dropped, 1)));
}

TEST_F(FormSetChangesTest, AFormThatComesBackWithAnotherControlCountGetsANewPage) {
    Show(Form(1, Byte({1, 0}) + Byte({3})) + Form(2, Link(5, 1) + Byte({6, 3})));
    const UINT16 first = Page(1).PageId;
    const UINT16 second = Page(2).PageId;
    SetControlNumber(Control(1), 11);
    const size_t pages = gPageList.size();

    driver.Update(Form(1, Byte({1, 0}) + Byte({2, 1}) + Byte({3})) + Form(2, Link(5, 1) + Byte({6, 3})));
    ApplyPendingHiiNotifications();
    // The second form keeps its slot; the first, which has grown, follows at the end.
    EXPECT_EQ(Page(2).PageId, second);
    EXPECT_EQ(Page(1).PageId, pages);
    EXPECT_EQ(gPageList.size(), pages + 1);
    EXPECT_EQ(gPageList[first].HiiHandle, nullptr);
    EXPECT_TRUE(gPageList[first].Controls.empty());
    EXPECT_EQ(opened, Page(1).PageId);
    EXPECT_EQ(FindQuestion(second, 5)->DestPageId, Page(1).PageId);
    EXPECT_EQ(GetControlNumber(Control(1)), 11u);
}

TEST_F(FormSetChangesTest, ARemovedFormSetIsLeftAndNotSavedUntilItReturns) {
    Show(Form(1, Byte({1, 0})));
    const size_t variables = gVariableList.size();
    driver.Withdraw();
    ApplyPendingHiiNotifications();
    EXPECT_EQ(PublishedCount(), 0u);
    EXPECT_EQ(gPageList[opened.value()].FormId, board_forms::kAdvancedForm);
    EXPECT_EQ(SaveAllVariables(), EFI_SUCCESS);
    EXPECT_TRUE(driver.routed.empty());

    // Once something else has happened, its old slot stays empty and it returns at the end.
    const size_t pages = gPageList.size();
    driver.buffer[0] = 8;
    driver.Publish(Form(1, Byte({1, 0})));
    ApplyPendingHiiNotifications();
    EXPECT_EQ(Page().PageId, pages);
    EXPECT_EQ(gPageList[retired[0]].HiiHandle, nullptr);
    EXPECT_EQ(gVariableList.size(), variables);
    EXPECT_EQ(GetControlNumber(Control(1)), 8u);
    EXPECT_EQ(SaveAllVariables(), EFI_SUCCESS);
    EXPECT_EQ(driver.routed.size(), 1u);
}

}  // namespace
