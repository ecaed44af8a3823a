#pragma once

#include "engine/database/setup_database.h"
#include "engine/forms/conditions.h"
#include "engine/forms/driver_callback.h"
#include "engine/forms/formset_table.h"
#include "engine/forms/question.h"
#include "engine/forms/question_value.h"
#include "tests/support/driver_test.h"
#include "tests/support/test_formset.h"

using namespace ifr;

// The board's forms and one other driver's.
class FormsTest : public DriverTest {
protected:
    // Setup with `body` as the other driver's form 1.
    void LoadForm(const Ifr& body, const std::vector<std::u16string>& texts = {}) {
        driver.Publish(Form(1, body), texts);
        LoadSetup();
        driver.actions.clear();
    }

    PAGE_INFO& Page(EFI_FORM_ID form_id = 1) { return gPageList[FindPageByFormSetGuid(driver.guid, form_id).value()]; }
    CONTROL_INFO& Control(EFI_QUESTION_ID id) { return *FindQuestion(Page().PageId, id); }

    // As a screen does it.
    static EFI_STATUS Change(const CONTROL_INFO& control, UINT64 value) {
        SaveQuestionOldValue(&control);
        SetControlNumber(control, value);
        return InvokeDriverCallback(control, DRIVER_CALLBACK_CHANGE);
    }

    TestFormSet driver;
};
