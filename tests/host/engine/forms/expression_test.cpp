/*
 * Runs the engine's form expressions on opcode trees built in the tests. The first tests evaluate
 * single expressions and compare the outcome as text; the later ones look at what expressions
 * control, namely hidden and grayed questions, option lists, checks that stop a save, and mapped
 * storage. Expressions read the cached values of questions, so the same form gives other results
 * after SetControlNumber. Loading a form comes first in every test, because evaluation needs a
 * question to belong to.
 */
#include "engine/forms/expression.h"

#include "engine/exit_actions.h"
#include "engine/hii_strings.h"
#include "engine/password.h"
#include "platform/scope.h"
#include "platform/text.h"
#include "tests/host/engine/forms/forms_test.h"

namespace {

class ExpressionTest : public FormsTest {
protected:
    // The value as text, or "error".
    std::string Evaluate(const Ifr& expression) {
        IFR_VALUE value;
        // The evaluator starts at an opcode and works through its scope, so the expression is
        // wrapped in a VALUE opcode. Question 1 is the one that THIS stands for.
        const IfrOpcode start = IfrOpcode::Copy(Op(EFI_IFR_VALUE_OP)[expression].bytes);
        if (EFI_ERROR(EvaluateExpression(Control(1), start, value))) {
            return "error";
        }
        if (value.IsBoolean()) {
            return value.IsTrue() ? "true" : "false";
        }
        // A text result carries its string id in Number as well, and that id must lead to the same
        // text in the driver's strings.
        if (value.Text) {
            EXPECT_EQ(GetHiiString(driver.handle, static_cast<EFI_STRING_ID>(value.Number)), *value.Text);
        }
        return value.Text ? '"' + Narrow(*value.Text) + '"' : std::to_string(value.Number);
    }

    void Expect(std::initializer_list<std::pair<Ifr, std::string>> cases) {
        for (const auto& entry : cases) {
            // The difference is the zero-based row in the table, so a failure names its case.
            EXPECT_EQ(Evaluate(entry.first), entry.second) << "case " << &entry - cases.begin();
        }
    }
};

const Ifr kTrue = Op(EFI_IFR_TRUE_OP);
const Ifr kFalse = Op(EFI_IFR_FALSE_OP);

TEST_F(ExpressionTest, NumbersAndReferences) {
    TestFormSet other(2);
    other.buffer[0] = 77;
    other.Publish(Form(1, Byte({1, 0})));
    // Set before the form is loaded, so question 1 starts with 3 in the cache.
    driver.buffer[0] = 3;
    // Rule 2 refers to itself, which must end in an error and not in endless recursion.
    const Ifr rules =
        Op(EFI_IFR_RULE_OP, UINT8{1})[Is(1, 3)] + Op(EFI_IFR_RULE_OP, UINT8{2})[Op(EFI_IFR_RULE_REF_OP, UINT8{2})];
    LoadForm(rules + Byte({1, 0}) + Byte({2, 1}));
    // Comparisons are signed, so ONES is -1 and less than 1. Multiply, divide and modulo use the
    // low 32 bits of the right operand: 3 times 2^32 + 2 is 6, and dividing by 2^32 is dividing by
    // zero. Shift counts wrap at 64, so 65 shifts by one. A question id of 0x10001 is refused, not
    // cut down to 1. An expression must leave exactly one value: two TRUEs fail, and so does NOT
    // with nothing to work on.
    Expect({
        {Is(1, 3), "true"},
        {Is(99, 0), "true"},
        {Op(EFI_IFR_EQ_ID_VAL_LIST_OP, UINT16{1}, UINT16{2}, UINT16{1}, UINT16{3}), "true"},
        {Op(EFI_IFR_EQ_ID_VAL_LIST_OP, UINT16{2}, UINT16{500}, UINT16{1}), "false"},
        {Op(EFI_IFR_EQ_ID_ID_OP, UINT16{1}, UINT16{2}), "false"},
        {Op(EFI_IFR_THIS_OP), "3"},
        {Number(1) + Op(EFI_IFR_QUESTION_REF2_OP), "3"},
        {Number(0x10001) + Op(EFI_IFR_QUESTION_REF2_OP), "error"},
        {Number(1) + Op(EFI_IFR_QUESTION_REF3_OP, UINT16{0}, other.guid), "77"},
        {Op(EFI_IFR_RULE_REF_OP, UINT8{1}), "true"},
        {Op(EFI_IFR_RULE_REF_OP, UINT8{2}), "error"},
        {Op(EFI_IFR_UINT8_OP, UINT8{255}) + Op(EFI_IFR_ONE_OP) + Op(EFI_IFR_ADD_OP), "256"},
        {Op(EFI_IFR_ONES_OP) + Number(1) + Op(EFI_IFR_LESS_THAN_OP), "true"},
        {Number(1) + Op(EFI_IFR_ONES_OP) + Op(EFI_IFR_GREATER_THAN_OP), "true"},
        {Number(3) + Number((1ull << 32) + 2) + Op(EFI_IFR_MULTIPLY_OP), "6"},
        {Number(3) + Number(1ull << 32) + Op(EFI_IFR_MULTIPLY_OP), "0"},
        {Number(1ull << 33) + Number((1ull << 32) + 2) + Op(EFI_IFR_DIVIDE_OP), "4294967296"},
        {Number(1ull << 33) + Number(1ull << 32) + Op(EFI_IFR_DIVIDE_OP), "error"},
        {Number(7) + Number((1ull << 32) + 4) + Op(EFI_IFR_MODULO_OP), "3"},
        {Number(1) + Number(0) + Op(EFI_IFR_MODULO_OP), "error"},
        {Number(1) + Number(65) + Op(EFI_IFR_SHIFT_LEFT_OP), "2"},
        {Number(4) + Op(EFI_IFR_DUP_OP) + Op(EFI_IFR_SUBTRACT_OP), "0"},
        {kTrue + Number(1) + Number(2) + Op(EFI_IFR_CONDITIONAL_OP), "1"},
        {kTrue + kFalse + Op(EFI_IFR_AND_OP) + Op(EFI_IFR_NOT_OP), "true"},
        {kTrue + Number(1) + Op(EFI_IFR_OR_OP), "error"},
        {kTrue + kTrue, "error"},
        {Op(EFI_IFR_NOT_OP), "error"},
    });
}

TEST_F(ExpressionTest, Strings) {
    // The names follow the order of the texts passed to LoadForm below, and the two lists must be
    // kept in step. The form has no string 99.
    enum : UINT16 { kHex = TestFormSet::kFirstText, kDecimal, kList, kComma, kRanges, kPattern, kBee, kMissing = 99 };
    LoadForm(Byte({1, 0}), {u"0x1f", u"31", u"ab,Bc,7", u",", u"azAZ", u"a*7", u"B"});
    const EFI_STRING_ID last_string = machine.hii.LastStringId(driver.handle);
    // Text turns into a number only with the 0x prefix, so "31" gives 0. A position past the end
    // gives an empty text in MID and TOKEN, and all ones in FIND. The span set "azAZ" is two
    // ranges: from the comma at 2 the first character inside them is at 3, and from 3 the first
    // outside them is at 5. A missing string is an error as a direct reference but empty through
    // STRING_REF2.
    Expect({
        {Text(kHex) + Op(EFI_IFR_TO_UINT_OP), "31"},
        {Text(kDecimal) + Op(EFI_IFR_TO_UINT_OP), "0"},
        {Number(255) + Op(EFI_IFR_TO_STRING_OP, UINT8{2}), "\"ff\""},
        {Number(255) + Op(EFI_IFR_TO_STRING_OP, UINT8{3}), "\"FF\""},
        {Number(255) + Op(EFI_IFR_TO_STRING_OP, UINT8{4}), "error"},
        {kTrue + Op(EFI_IFR_TO_STRING_OP, UINT8{0}) + Op(EFI_IFR_TO_LOWER_OP) + Op(EFI_IFR_TO_BOOLEAN_OP), "true"},
        {Text(kList) + Op(EFI_IFR_TO_UPPER_OP), "\"AB,BC,7\""},
        {Text(kList) + Number(3) + Number(2) + Op(EFI_IFR_MID_OP), "\"Bc\""},
        {Text(kList) + Number(30) + Number(2) + Op(EFI_IFR_MID_OP), "\"\""},
        {Text(kList) + Text(kBee) + Number(0) + Op(EFI_IFR_FIND_OP, UINT8{0}), "3"},
        {Text(kList) + Text(kBee) + Number(0) + Op(EFI_IFR_FIND_OP, UINT8{1}), "1"},
        {Text(kList) + Text(kBee) + Number(4) + Op(EFI_IFR_FIND_OP, UINT8{1}), "18446744073709551615"},
        {Text(kList) + Text(kComma) + Number(1) + Op(EFI_IFR_TOKEN_OP), "\"Bc\""},
        {Text(kList) + Text(kComma) + Op(EFI_IFR_ONES_OP) + Op(EFI_IFR_TOKEN_OP), "\"\""},
        {Text(kList) + Text(kRanges) + Number(2) + Op(EFI_IFR_SPAN_OP, UINT8{0}), "3"},
        {Text(kList) + Text(kRanges) + Number(3) + Op(EFI_IFR_SPAN_OP, UINT8{1}), "5"},
        {Text(kPattern) + Text(kList) + Op(EFI_IFR_MATCH_OP), "true"},
        {Text(kHex) + Text(kBee) + Op(EFI_IFR_CATENATE_OP), "\"0x1fB\""},
        {Text(kHex) + Text(kDecimal) + Op(EFI_IFR_LESS_THAN_OP), "true"},
        {Text(kHex) + Number(1) + Op(EFI_IFR_NOT_EQUAL_OP), "error"},
        {Text(kMissing) + Op(EFI_IFR_LENGTH_OP), "error"},
        {Number(kMissing) + Op(EFI_IFR_STRING_REF2_OP) + Op(EFI_IFR_LENGTH_OP), "0"},
    });
    // Only the strings that come out of an expression are added to the formset: the eight above.
    EXPECT_EQ(machine.hii.LastStringId(driver.handle), last_string + 8);
}

TEST_F(ExpressionTest, OnlyTheConditionsAroundAControlCount) {
    const Ifr suppress = Op(EFI_IFR_SUPPRESS_IF_OP);
    const Ifr gray = Op(EFI_IFR_GRAY_OUT_IF_OP);
    // The NOT lies in the scope of the comparison and inverts it, so this is true when question 1
    // is not 0.
    const Ifr scoped_expression = Is(1, 0)[Op(EFI_IFR_NOT_OP)];
    // Question 4 comes after the inner suppression has closed, so only the outer FALSE applies to
    // it. The condition around question 6 cannot be evaluated, and a failed condition hides
    // nothing.
    LoadForm(Byte({1, 0}) + gray[kTrue + suppress[Is(1, 3) + Byte({2, 1})]] +
             suppress[kFalse + suppress[kTrue + Byte({3, 2})] + Byte({4, 3}) + gray[scoped_expression + Byte({5, 4})]] +
             suppress[Op(EFI_IFR_NOT_OP) + Byte({6, 5})]);
    const auto kinds = [&] {
        std::vector<int> result;
        for (const UINT16 id : {2, 3, 4, 5, 6}) {
            result.push_back(CheckControlConditions(Control(id)));
        }
        return result;
    };
    EXPECT_EQ(kinds(), (std::vector{3, 1, 0, 0, 0}));
    SetControlNumber(Control(1), 3);
    // Question 2 now meets both of its conditions, and suppression (1) wins over graying out (3).
    EXPECT_EQ(kinds(), (std::vector{1, 1, 0, 3, 0}));

    // With this flag the question is no longer reported as suppressed, as it was just above. The
    // result depends on the kind of access and turns to grayed out for a user.
    Control(2).Flags |= kControlAccessGrayForUser;
    EXPECT_EQ(CheckControlConditions(Control(2)), CONDITION_NONE);
    gPasswordAccess = PASSWORD_ACCESS_USER;
    EXPECT_EQ(CheckControlConditions(Control(2)), CONDITION_GRAYOUT);
}

TEST_F(ExpressionTest, SuppressedOptionsAreLeftOut) {
    const Ifr one_of = Question(EFI_IFR_ONE_OF_OP, {2, 2}, EFI_IFR_TYPE_NUM_SIZE_16);
    // The options differ in width, but the question stores 16 bits. 0x108 would come out as 8 if
    // it were cut to a byte.
    LoadForm(Byte({1, 0}) + one_of[Op(EFI_IFR_SUPPRESS_IF_OP)[Is(1, 0) + Option(UINT8{7})] + Option(UINT16{0x108})]);
    ASSERT_EQ(GetOptionList(Control(2)).Items.size(), 1u);
    EXPECT_EQ(GetOptionList(Control(2)).Items[0].Value, 0x108u);
    EXPECT_EQ(GetOptionValueType(Control(2)).Width, 2u);
    // The list is built from the present values at each call, so the hidden option shows up
    // without a reload.
    SetControlNumber(Control(1), 1);
    EXPECT_EQ(GetOptionList(Control(2)).Items.size(), 2u);
}

// RecordBox is a plain function pointer with no context argument, so what it was shown has to be
// kept in a global.
std::u16string gShownBox;

EFI_STATUS EFIAPI RecordBox(const CHAR16* title, const CHAR16* message, UINT8, UINT8*) {
    gShownBox = std::u16string(title) + u": " + message;
    return EFI_SUCCESS;
}

TEST_F(ExpressionTest, AFailingCheckShowsItsErrorAndStopsTheSave) {
    const Ifr too_short = Op(EFI_IFR_THIS_OP) + Op(EFI_IFR_LENGTH_OP) + Number(2) + Op(EFI_IFR_LESS_THAN_OP);
    LoadForm(String({1, 4}, 4)[Op(EFI_IFR_INCONSISTENT_IF_OP, UINT16{2})[too_short]] +
                 Byte({2, 0})[Op(EFI_IFR_NO_SUBMIT_IF_OP, UINT16{3})[Is(2, 9)]],
             {u"Too short", u"Not nine"});
    const ScopedValue recorded(PostManager().DisplayMsgBox, RecordBox);
    // The text is still empty here, and an empty text passes even though its length of 0 is below
    // 2.
    EXPECT_FALSE(CheckInconsistentIf(Page()));
    SetControlValue(Control(1), TextToStorage(u"x", 8));
    EXPECT_TRUE(CheckInconsistentIf(Page()));
    EXPECT_EQ(gShownBox, u"Inconsistency error: Too short");

    SetControlNumber(Control(2), 9);
    // The text "x" is still inconsistent, but the save reports the no-submit check, and it stops
    // before anything is routed to the driver.
    EXPECT_TRUE(EFI_ERROR(SaveAllVariables()));
    EXPECT_EQ(gShownBox, u"Submit error: Not nine");
    EXPECT_TRUE(driver.routed.empty());
}

TEST_F(ExpressionTest, AChecksReferencesBelongToIt) {
    const Ifr this_is_five = Op(EFI_IFR_THIS_OP) + Number(5) + Op(EFI_IFR_EQUAL_OP);
    // Id 1 is used on both pages, at offset 0 on the first and offset 1 on the second, so it
    // matters where a reference looks.
    driver.Publish(Form(1, Byte({1, 0}) + Link(2, 2)) +
                       Form(2, Byte({1, 1})[Op(EFI_IFR_INCONSISTENT_IF_OP, UINT16{2})[this_is_five]] +
                                   Byte({3, 2})[Op(EFI_IFR_INCONSISTENT_IF_OP, UINT16{2})[Is(1, 7)]]),
                   {u"Wrong"});
    LoadSetup();
    const ScopedValue recorded(PostManager().DisplayMsgBox, RecordBox);
    CONTROL_INFO& own = *FindQuestion(Page(2).PageId, 1);
    SetControlNumber(own, 5);
    EXPECT_TRUE(CheckInconsistentIf(Page(2)));
    // The 7 is in page 2's question 1, but the check in question 3 finds page 1's, which comes
    // first and is still 0.
    SetControlNumber(own, 7);
    EXPECT_FALSE(CheckInconsistentIf(Page(2)));
    // Inside a check, another question is looked for through the whole formset in page order.
    SetControlNumber(Control(1), 7);
    EXPECT_TRUE(CheckInconsistentIf(Page(2)));
}

TEST_F(ExpressionTest, AFormMapsQuestionsReadAndWriteOtherStorage) {
    const auto storage = [](EFI_IFR_OPCODE code, UINT16 offset) {
        return Op(code, kBufferId, offset, EFI_IFR_TYPE_NUM_SIZE_8);
    };
    // The map takes pairs of a value to match and its result: 1 gives 10 and 2 gives 20.
    const Ifr map = Op(EFI_IFR_MAP_OP)[Number(1) + Number(10) + Number(2) + Number(20)];
    // Reading takes byte 1, which is 2, and maps it to 20. Writing adds 1 to the question's own
    // value and puts the 21 into byte 2, where question 2 lives.
    const Ifr question = Byte({1, 0})[Op(EFI_IFR_READ_OP) + storage(EFI_IFR_GET_OP, 1)[map] + Op(EFI_IFR_WRITE_OP) +
                                      Op(EFI_IFR_THIS_OP)[Number(1) + Op(EFI_IFR_ADD_OP) + storage(EFI_IFR_SET_OP, 2)]];
    driver.buffer[1] = 2;
    driver.Publish(Op(EFI_IFR_FORM_MAP_OP, UINT16{1}, UINT16{0}, kStandardFormMethodGuid)[question + Byte({2, 2})]);
    LoadSetup();
    // Called for its side effect: checking the conditions also runs the READ and WRITE
    // expressions, and the returned kind is of no interest.
    CheckControlConditions(Control(1));
    EXPECT_EQ(GetControlNumber(Control(1)), 20u);
    EXPECT_EQ(GetControlNumber(Control(2)), 21u);
}

}  // namespace
