#pragma once

#include <deque>

#include "engine/database/records.h"
#include "tests/host/textui/text_screen_fixture.h"
#include "textui/forms/application.h"

// The text-mode forms over the board's setup data, and one more page that a test fills with controls of its own. Their
// values lie in the main setup variable.
class TextFormsTest : public TextScreenTest {
protected:
    static constexpr size_t kPromptColumn = 3;
    static constexpr size_t kValueColumn = 40;
    static constexpr size_t kFirstRow = 3;

    void SetUp() override;
    void TearDown() override;

    // `fields` follow the question's header; `options` are named "Option <value>".
    CONTROL_INFO& AddQuestion(CONTROL_TYPE type, EFI_IFR_OPCODE code, std::u16string_view prompt, const Bytes& fields,
                              const std::vector<UINT64>& options = {}, UINT8 option_type = EFI_IFR_TYPE_NUM_SIZE_8);
    CONTROL_INFO& AddOneOf(std::u16string_view prompt, const std::vector<UINT64>& options = {0, 1},
                           UINT8 size = EFI_IFR_TYPE_NUM_SIZE_8);
    CONTROL_INFO& AddNumeric(UINT8 flags, UINT64 minimum, UINT64 maximum, UINT64 step = 1);

    // Wraps the control in a SUPPRESS_IF or GRAY_OUT_IF that holds.
    static void PutUnder(EFI_IFR_OPCODE condition, CONTROL_INFO& control);

    // Creates the application and runs its loop, on the test's page or on the board's page of that title.
    void ShowTestPage();
    void ShowBoardPage(std::u16string_view title);
    void Show(UINT16 page_id);

    // Has the loop deliver a pointer event, to the application or straight to the focused control.
    void Point(UINT32 column, UINT32 row, POINTER_EVENT_KIND kind);
    static bool PointAtControl(UINT32 column, UINT32 row, POINTER_EVENT_KIND kind);

    static std::u16string FocusedPrompt();
    static std::u16string PageTitle();
    void MoveFocusTo(std::u16string_view prompt);

    PAGE_INFO* page = nullptr;

private:
    std::deque<CONTROL_INFO> controls_;
    std::optional<POINTER_EVENT> pointer_;
};
