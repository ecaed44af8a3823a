/*
 * Drives CEditBox with simulated keys, clicks and focus changes while it holds a number, a string
 * or a password. MakeBox puts a new box on the page and keeps it in box, which Retype and Shown
 * use, so it has to run first. The tests then compare the drawn text, the text being edited and
 * the events that reached the owner. Overridden scene hooks record refused numbers and the input
 * panel asked for.
 */
#include "ui/controls/edit_box.h"

#include <gmock/gmock.h>

#include "tests/host/ui/controls/control_scene.h"

namespace {

using testing::ElementsAre;

constexpr UI_ATTRIBUTE kCommitWhenLeaving{UI_ATTR_COMMIT_WHEN_LEAVING, true};

class EditBoxTest : public ControlScene {
protected:
    // A later call replaces box, so the helpers then act on the newest one. Tests type straight
    // after this call and rely on the new box having the focus.
    CEditBox* MakeBox(UI_VALUE_KIND kind, UI_VALUE value, UI_DATA data, UI_ATTRIBUTE extra = kFocusable) {
        box = Own(Show(Add<CEditBox>(PageRoot(), At(0, 0, 300, 28), {kFocusable, extra}), kind, std::move(value),
                       std::move(data)));
        return box;
    }

    void Retype(std::u16string_view text) {
        // Counts by the edited text, since the drawn one is shortened when long.
        Press(CHAR_BACKSPACE, static_cast<int>(box->GetEditText().size()));
        Type(text);
    }

    const std::u16string& Shown() const { return box->GetTextElement().GetText(); }
    // A new button takes the focus away from the box.
    void Leave() { Focus(Add<CButton>(PageRoot(), At(0, 100, 50, 50))); }

    void ShowInvalidRange(CONTROL_CONTEXT*) override { ++refusals; }
    void ShowInputPanelForEdit(std::optional<UI_INPUT_MODE> mode) override { panel_mode = mode; }
    void HideInputPanel() override { panel_mode.reset(); }

    CEditBox* box = nullptr;
    int refusals = 0;
    std::optional<UI_INPUT_MODE> panel_mode;
};

TEST_F(EditBoxTest, EnterCommitsANumberOrRefusesIt) {
    constexpr auto kMinus100 = static_cast<UINT64>(-100);
    // Steps count from the minimum, not from zero: 17 with minimum 10 and step 5 becomes 15, and 3
    // with minimum -100 and step 7 becomes -100 + 14 * 7 = -2. Digits beyond the maximum's width
    // are dropped, so 0071 gives 7, not 71. A step of zero must not break the commit. A refused
    // number brings back the starting 20, and one above UINT64_MAX is refused, not wrapped.
    const struct {
        UI_VALUE_KIND kind;
        UI_DATA_RANGE range;
        std::u16string_view typed;
        std::u16string_view shown;
        std::optional<UINT64> committed;
    } cases[] = {
        {UI_VALUE_UINT8, {10, 99, 5, UI_BASE_UNSIGNED}, u"17", u"15", 15},
        {UI_VALUE_UINT8, {10, 99, 5, UI_BASE_UNSIGNED}, u"7", u"20", {}},
        {UI_VALUE_UINT8, {0, 255, 1, UI_BASE_UNSIGNED}, u"300", u"20", {}},
        {UI_VALUE_UINT8, {0, 255, 1, UI_BASE_UNSIGNED}, u"0071", u"7", 7},
        {UI_VALUE_UINT16, {0, 0xFFF, 1, UI_BASE_HEX}, u"aG1", u"A1", 0xA1},
        {UI_VALUE_INT8, {kMinus100, 100, 1, UI_BASE_SIGNED}, u"5", u"5", 5},
        {UI_VALUE_INT8, {kMinus100, 100, 7, UI_BASE_SIGNED}, u"3", u"-2", static_cast<UINT64>(-2)},
        {UI_VALUE_UINT8, {0, 0, 0, UI_BASE_UNSIGNED}, u"00", u"0", 0},
        {UI_VALUE_UINT64,
         {0, UINT64_MAX, 1, UI_BASE_UNSIGNED},
         u"18446744073709551615",
         u"18446744073709551615",
         UINT64_MAX},
        {UI_VALUE_UINT64, {0, UINT64_MAX, 1, UI_BASE_UNSIGNED}, u"18446744073709551616", u"20", {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(&test - cases);
        refusals = 0;
        MakeBox(test.kind, UI_VALUE::FromInteger(20), test.range);
        Retype(test.typed);
        Press(kEnter);
        EXPECT_EQ(Shown(), test.shown);
        EXPECT_EQ(refusals, test.committed ? 0 : 1);
        EXPECT_EQ(Activations(),
                  test.committed ? std::vector{static_cast<INT64>(*test.committed)} : std::vector<INT64>{});
    }
}

TEST_F(EditBoxTest, PlusAndMinusStepWithoutPassingTheEnds) {
    MakeBox(UI_VALUE_INT64, UI_VALUE::FromInteger(INT64_MAX - 1),
            UI_DATA_RANGE{static_cast<UINT64>(INT64_MIN), INT64_MAX, 2}, kCommitWhenLeaving);
    // Plus would pass INT64_MAX, so the value stays but is still reported; minus then takes 2 off.
    Type(u"+-");
    EXPECT_THAT(Activations(), ElementsAre(INT64_MAX - 1, INT64_MAX - 3));

    MakeBox(UI_VALUE_UINT8, UI_VALUE::FromInteger(5), UI_DATA_RANGE{0, 255, 5, UI_BASE_UNSIGNED});
    // The first minus reaches 0 and the second stays there instead of wrapping below it. Without
    // Enter or the attribute nothing is reported.
    Type(u"--");
    EXPECT_EQ(Shown(), u"0");
    EXPECT_THAT(Activations(), ElementsAre());
}

TEST_F(EditBoxTest, WithCommitWhenLeavingTheFirstDigitReplacesTheValue) {
    MakeBox(UI_VALUE_UINT8, UI_VALUE::FromInteger(59), UI_DATA_RANGE{0, 59, 1, UI_BASE_UNSIGNED}, kCommitWhenLeaving);
    // No backspaces here: the 1 replaces 59 and the 2 follows it.
    Type(u"12");
    Leave();
    EXPECT_THAT(Activations(), ElementsAre(12));
}

TEST_F(EditBoxTest, AStringOfTheWrongLengthIsDroppedSilently) {
    MakeBox(UI_VALUE_STRING, UI_VALUE::FromText(u"old"), UI_DATA_TEXT_LIMITS{2, 5});
    Retype(u"x");
    Press(kEnter);
    EXPECT_EQ(Shown(), u"old");
    EXPECT_EQ(owner.Count(CONTROL_ACTION_ACTIVATE), 0);

    // In a string, plus and space are ordinary characters; the sixth and later ones are dropped.
    Retype(u"a +bcdef");
    Press(kEnter);
    EXPECT_EQ(*owner.LastValue(CONTROL_ACTION_ACTIVATE).AsText(), u"a +bc");
}

TEST_F(EditBoxTest, AStringWithoutRoomStoresNothing) {
    MakeBox(UI_VALUE_STRING, UI_VALUE::FromText(u""), UI_DATA_TEXT_LIMITS{0, 0}, kCommitWhenLeaving);
    Type(u"ab");
    EXPECT_EQ(Shown(), u"");
    EXPECT_FALSE(box->GetNode()->OnKey(SETUP_ACTION_SELECT));
}

TEST_F(EditBoxTest, TheOwnerOfAStringSeesWhichKeyCommittedIt) {
    MakeBox(UI_VALUE_STRING, UI_VALUE::FromText(u"Auto"), UI_DATA_TEXT_LIMITS{0, 8}, kCommitWhenLeaving);
    std::vector<UINT64> flags;
    box->SetCallback([&](CONTROL_CONTEXT*, CONTROL_EVENT&) { flags.push_back(gUiBusyFlags); });
    // The flag holds for its own key alone, so Enter after minus reads 0.
    Type(u"+-\r");
    EXPECT_THAT(flags, ElementsAre(UI_BUSY_PLUS, UI_BUSY_MINUS, 0));
}

TEST_F(EditBoxTest, APasswordIsNeverShown) {
    MakeBox(UI_VALUE_PASSWORD, UI_VALUE::FromText(u"secret"), UI_DATA_TEXT_LIMITS{0, 20});
    Retype(u"a b");
    EXPECT_EQ(Shown(), u"**");
    Press(kEnter);
    EXPECT_EQ(box->GetEditText(), u"ab");
    EXPECT_EQ(owner.Count(CONTROL_ACTION_ACTIVATE), 0);

    // The network login takes the text as Enter commits it, after the focus has moved on.
    box->SetReportsPassword(true);
    Focus(box);
    Press(kEnter);
    ASSERT_EQ(owner.Count(CONTROL_ACTION_ACTIVATE), 1);
    EXPECT_EQ(*owner.events.back().Value.AsText(), u"ab");
    Focus(box);

    // Leaving an emptied password shows six stars again, as many as "secret" has.
    Retype(u"");
    Leave();
    EXPECT_EQ(Shown(), u"******");
}

TEST_F(EditBoxTest, TheOwnerMayReplaceOrRefuseAPasswordCharacter) {
    MakeBox(UI_VALUE_PASSWORD, {}, UI_DATA_TEXT_LIMITS{0, 20});
    box->SetCallback([](CONTROL_CONTEXT*, CONTROL_EVENT& event) {
        if (event.Value.IsInteger(u'a') || event.Value.IsInteger(u'b')) {
            // The callback answers through the event: a is stored as A, b is left out, and c
            // passes unchanged.
            event.Value = UI_VALUE::FromInteger(event.Value.IsInteger(u'a') ? u'A' : CEditBox::kRefusedCharacter);
        }
    });
    Type(u"abc");
    EXPECT_EQ(box->GetEditText(), u"Ac");
}

TEST_F(EditBoxTest, ALongTextShowsItsEndWhileEditedAndItsStartOtherwise) {
    MakeBox(UI_VALUE_STRING, UI_VALUE::FromText(u"start" + std::u16string(80, u'w') + u"end"),
            UI_DATA_TEXT_LIMITS{0, 99});
    EXPECT_TRUE(Shown().ends_with(u"wend") && Shown().starts_with(u"w"));
    Leave();
    EXPECT_TRUE(Shown().starts_with(u"startw") && Shown().ends_with(u"..."));
}

TEST_F(EditBoxTest, AClickAsksForTheInputPanelThatSuitsTheValue) {
    Click(MakeBox(UI_VALUE_UINT8, UI_VALUE::FromInteger(1), UI_DATA_RANGE{0, 9, 1, UI_BASE_UNSIGNED})->GetNode());
    EXPECT_EQ(panel_mode, UI_INPUT_KEYPAD);
    Click(MakeBox(UI_VALUE_UINT8, UI_VALUE::FromInteger(1), UI_DATA_RANGE{0, 9, 1, UI_BASE_HEX})->GetNode());
    // Hexadecimal digits include letters, which need the full keyboard.
    EXPECT_EQ(panel_mode, UI_INPUT_KEYBOARD);
    Click(600, 600);
    EXPECT_EQ(panel_mode, std::nullopt);
}

TEST_F(EditBoxTest, ADisabledBoxThatKeepsTheFocusDoesNotEdit) {
    MakeBox(UI_VALUE_STRING, UI_VALUE::FromText(u"a"), UI_DATA_TEXT_LIMITS{0, 9})->SetState(CONTROL_STATE_DISABLED);
    Type(u"b\r");
    EXPECT_EQ(Shown(), u"a");
    EXPECT_THAT(owner.Actions(), ElementsAre());
}

}  // namespace
