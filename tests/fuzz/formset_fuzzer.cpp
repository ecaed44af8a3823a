#include "engine/database/precompiled_database.h"
#include "engine/database/setup_database.h"
#include "engine/forms/conditions.h"
#include "engine/forms/driver_callback.h"
#include "engine/forms/formset_table.h"
#include "engine/forms/question.h"
#include "engine/forms/question_value.h"
#include "engine/variable_cache.h"
#include "tests/support/machine.h"
#include "tests/support/test_formset.h"

extern "C" int LLVMFuzzerTestOneInput(const UINT8* data, size_t size) {
    static Machine machine;
    static TestFormSet driver;
    // The least database: a root page, and the fixed variables with nothing to read.
    gSetupDatabase.Pages.resize(1);
    gSetupDatabase.Variables.resize(VARIABLE_INDEX_LAST_BOARD_NVRAM + 1, {.Flags = kVariableInMemory});

    // As a form's body, and as an expression, which would otherwise be hard to reach.
    const Ifr input{Bytes(data, data + size)};
    for (const Ifr& body : {input, ifr::Op(EFI_IFR_SUPPRESS_IF_OP)[input + ifr::Byte({1, 0})]}) {
        driver.Publish(ifr::Form(1, body), {u"0x1f,b", u"az"});
        LoadDynamicPages();
        BuildVariableCache();
        for (const PAGE_INFO& page : gPageList) {
            for (const CONTROL_INFO* record : page.Controls) {
                CONTROL_INFO control = *record;
                CheckControlConditions(control);
                CloneQuestionForOptions(control, GetOptionList(control).Items);
                LoadPageDefaults(control, EFI_HII_DEFAULT_CLASS_STANDARD);
            }
        }
        BroadcastFormCallback(DRIVER_CALLBACK_RETRIEVE);
        ResetDynamicPages();
        gVariableCache.Clear();
        driver.Withdraw();
        driver.actions.clear();
    }
    machine.status_codes.trace.clear();
    machine.config_routing.requests.clear();
    return 0;
}
