/*
 * Builds setup questions as IFR bytes, puts them on a page of their own and runs the text
 * application's loop over that page or a board page. SetUp loads the setup data and appends the
 * page; a test then adds its controls and calls one of the Show methods, and TearDown stops the
 * loop before the controls go away. The loop runs under Start, so a test can send keys or pointer
 * events between its turns. The page list and the application are globals shared with the code
 * under test.
 */
#include "tests/host/textui/text_forms_fixture.h"

#include "boot/platform_hooks/setup_hooks.h"
#include "engine/database/setup_database.h"
#include "engine/hii_strings.h"
#include "platform/print.h"

namespace {

constexpr UINT8 kScopeBit = 0x80;
constexpr size_t kBytesPerControl = 16;

// The length byte counts the two header bytes and has 7 bits, as the top one marks a scope; a body
// may thus have at most 125 bytes. An option's body of 12 bytes gives a length of 14. Each opened
// scope needs an EFI_IFR_END_OP.
void AddOpcode(ByteWriter& ifr, EFI_IFR_OPCODE code, ByteSpan body = {}, bool opens_scope = false) {
    ifr.U8(code).U8(static_cast<UINT8>((body.size() + 2) | (opens_scope ? kScopeBit : 0))).Append(body);
}

EFI_STRING_ID AddText(std::u16string_view text) {
    return AddStringAllLanguages(kEngineStrings, text);
}

std::u16string TitleOf(const PAGE_INFO& page) {
    return GetHiiString(page.HiiHandle, page.TitleId).value_or(u"");
}

}  // namespace

void TextFormsTest::SetUp() {
    LoadSetup();
    ApplyPageVisibilityRules();
    gPostState = POST_STATE_GRAPHICAL_SETUP;
    // The id is taken before the page is appended, so it equals the page's position, which
    // PageTitle relies on when it indexes the list.
    const auto id = static_cast<UINT16>(gPageList.size());
    page = &gPageList.emplace_back(PAGE_INFO{.HiiHandle = gEngineHiiHandle, .TitleId = AddText(u"Test"), .PageId = id});
}

void TextFormsTest::TearDown() {
    if (!HasReturned()) {
        // The loop looks at ExitRequest only between actions. A popup that is still open keeps it
        // inside one, and the wait then fails with the message.
        gTextApplication->ExitRequest = true;
        EXPECT_TRUE(machine.processor.RunToEnd(1s)) << "a popup is still open";
    }
    // The page list outlives this fixture, and the page's pointers lead into controls_, which is
    // about to be destroyed.
    page->Controls.clear();
}

CONTROL_INFO& TextFormsTest::AddQuestion(CONTROL_TYPE type, EFI_IFR_OPCODE code, std::u16string_view prompt,
                                         const Bytes& fields, const std::vector<UINT64>& options, UINT8 option_type) {
    // A deque keeps its elements in place when it grows, so the returned reference and the
    // pointers in the page stay valid.
    CONTROL_INFO& control = controls_.emplace_back();
    control.HiiHandle = gEngineHiiHandle;
    control.VariableIndex = VARIABLE_INDEX_SETUP;
    // Values lie 16 bytes apart, starting at 16 for the first question. The 33rd gets 33 % 32 * 16
    // = 16 again and shares the first one's bytes.
    control.VarOffset = static_cast<UINT16>(controls_.size() % 32 * kBytesPerControl);
    control.QuestionId = static_cast<UINT16>(controls_.size());
    control.Type = type;
    control.PageId = page->PageId;
    control.Flags = kControlVisible;
    control.PromptId = AddText(prompt);

    ByteWriter ifr;
    const size_t header_rest = sizeof(EFI_IFR_QUESTION) - sizeof(EFI_IFR_OP_HEADER) - sizeof(EFI_STRING_ID);
    AddOpcode(ifr, code, ByteWriter().U16(control.PromptId).Fill(header_rest).Append(fields).bytes(), true);
    for (const UINT64 value : options) {
        // The value is written with 8 bytes whatever its type; its low bytes come first, so a
        // narrower type reads the same number if it fits.
        AddOpcode(ifr, EFI_IFR_ONE_OF_OPTION_OP,
                  ByteWriter().U16(AddText(Format(u"Option %u", value))).U8(0).U8(option_type).U64(value).bytes());
    }
    AddOpcode(ifr, EFI_IFR_END_OP);
    control.Question = IfrOpcode::Copy(ifr.bytes());
    page->Controls.push_back(&control);
    return control;
}

CONTROL_INFO& TextFormsTest::AddOneOf(std::u16string_view prompt, const std::vector<UINT64>& options, UINT8 size) {
    // The size serves as both the question's flags and the options' type, as the two use the same
    // codes for 1 to 8 bytes.
    return AddQuestion(CONTROL_TYPE_ONE_OF, EFI_IFR_ONE_OF_OP, prompt, {size}, options, size);
}

CONTROL_INFO& TextFormsTest::AddNumeric(UINT8 flags, UINT64 minimum, UINT64 maximum, UINT64 step) {
    ByteWriter fields;
    fields.U8(flags);
    for (const UINT64 value : {minimum, maximum, step}) {
        // The low two bits of the flags give the width: 0 to 3 mean 1, 2, 4 or 8 bytes. Larger
        // values are cut, so 300 in one byte becomes 44.
        fields.Append(BytesOf(value).first(size_t{1} << (flags & 3)));
    }
    return AddQuestion(CONTROL_TYPE_NUMERIC, EFI_IFR_NUMERIC_OP, u"Number", fields.bytes());
}

void TextFormsTest::PutUnder(EFI_IFR_OPCODE condition, CONTROL_INFO& control) {
    ByteWriter ifr;
    AddOpcode(ifr, condition, {}, true);
    AddOpcode(ifr, EFI_IFR_TRUE_OP);
    const size_t question = ifr.size();
    ifr.Append(control.Question.Run());
    AddOpcode(ifr, EFI_IFR_END_OP);
    control.Condition = IfrOpcode::Copy(ifr.bytes());
    // The question is set anew to its place inside the wrapped bytes, behind the condition and the
    // TRUE opcode, at 2 + 2 = 4. It then shares one run with its condition.
    control.Question = control.Condition.At(question);
}

void TextFormsTest::ShowTestPage() {
    Show(page->PageId);
}

void TextFormsTest::ShowBoardPage(std::u16string_view title) {
    const auto found = std::ranges::find(gPageList, title, TitleOf);
    ASSERT_NE(found, gPageList.end());
    Show(found->PageId);
}

void TextFormsTest::Show(UINT16 page_id) {
    ASSERT_EQ(CreateTextApplication(), EFI_SUCCESS);
    gTextApplication->OnPageTabSelected(page_id);
    Start([this] {
        TEXT_APPLICATION& application = *gTextApplication;
        while (!application.ExitRequest) {
            application.CurrentPage()->Draw();
            FlushScreen();
            TextAction& action = application.Reader().WaitForAction();
            // A waiting pointer event replaces whatever ended the wait, and the exchange empties
            // pointer_ so that it is delivered once.
            if (pointer_) {
                action = TextAction(*std::exchange(pointer_, std::nullopt));
            }
            // The application goes first and the page sees only what it leaves. The page is looked
            // up anew on each use, since an action may change it.
            if (!application.HandleAction(action)) {
                application.CurrentPage()->HandleAction(action);
            }
        }
    });
}

void TextFormsTest::Point(UINT32 column, UINT32 row, POINTER_EVENT_KIND kind) {
    pointer_ = {row, column, kind};
    // No key is sent, so the loop's wait has to end by itself within this time for the event to be
    // picked up.
    machine.processor.RunFor(300ms);
}

bool TextFormsTest::PointAtControl(UINT32 column, UINT32 row, POINTER_EVENT_KIND kind) {
    TextAction action(POINTER_EVENT{row, column, kind});
    // This runs outside the loop, so nothing is redrawn afterwards. Some control must have the
    // focus.
    return gTextApplication->CurrentPage()->Frame().FocusedControl()->HandleAction(action);
}

std::u16string TextFormsTest::FocusedPrompt() {
    const FORM_CONTROL* control = gTextApplication->CurrentPage()->Frame().FocusedControl();
    return control ? GetHiiString(control->Record().HiiHandle, control->Record().PromptId).value_or(u"") : u"";
}

std::u16string TextFormsTest::PageTitle() {
    return TitleOf(gPageList[gTextApplication->CurrentPageId()]);
}

void TextFormsTest::MoveFocusTo(std::u16string_view prompt) {
    for (int steps = 0; FocusedPrompt() != prompt; ++steps) {
        // The limit ends the search when the prompt cannot be reached. A failed ASSERT leaves only
        // this function, and the calling test goes on.
        ASSERT_LT(steps, 100) << Narrow(prompt) << " takes no focus";
        Press({SCAN_DOWN});
    }
}
