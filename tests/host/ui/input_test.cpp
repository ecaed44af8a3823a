/*
 * Drives the input manager, the focus chain and the modal loops with simulated pointer and key
 * input, and checks in which order the controls hear of it. Each Probe writes what happens to it
 * into one log kept by the fixture, and TakeLog hands over that log and empties it, so each check
 * sees only what came after the last one. Clicks, the select key and timers all end in FireAction,
 * which reports to the control's callback before it logs. The input and focus managers are
 * singletons, so their state carries on from step to step within a test.
 */
#include <functional>

#include <gmock/gmock.h>

#include "platform/scope.h"
#include "tests/support/scene.h"
#include "ui/input/input_manager.h"
#include "ui/root_element.h"
#include "ui/timer.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// A bare push button that writes down what happens to it.
class Probe : public CControl {
public:
    Probe(CViewNode* parent, std::string name, std::vector<std::string>* log)
        : CControl(parent), name_(name), log_(log) {}

    void OnPointerUp(const UI_POINTER_EVENT& event) override {
        Note("up");
        // The base class must still see the release: it goes on from here to OnClick, and so "up"
        // comes before "fired" in the log.
        CControl::OnPointerUp(event);
    }
    void OnClickElsewhere(const UI_POINTER_EVENT&) override { Note("elsewhere"); }
    void OnThirdButton(const UI_POINTER_EVENT&) override { Note("third"); }
    void OnClick(const UI_POINTER_EVENT&) override { FireAction(); }
    void OnFocusGained() override { Note("gained"); }
    void OnFocusLost() override {
        Note("lost");
        if (on_lost) {
            // Emptied before it is called, so a second loss of the focus from within the function
            // cannot run it again.
            std::exchange(on_lost, {})();
        }
    }
    void OnTimer() override { FireAction(); }

    bool OnKey(SETUP_ACTION action) override {
        // Select acts like a click; any other action is logged by its number. The key counts as
        // handled either way and goes no further.
        action == SETUP_ACTION_SELECT ? FireAction() : Note("key " + std::to_string(action));
        return true;
    }

    void FireAction() override {
        // The callback runs inside Report and may remove this control's page. The lines after it
        // use the control's members again, so the control has to outlive its own event. Whatever
        // the callback logs comes before "fired".
        Report(CONTROL_ACTION_ACTIVATE);
        content_node_->MarkDirty();
        Note("fired");
    }

private:
    void Note(const std::string& what) { log_->push_back(name_ + " " + what); }

    std::string name_;
    std::vector<std::string>* log_;

public:
    // Runs once, as a dialog opened by the loss of the focus would.
    std::function<void()> on_lost;
};

class InputTest : public SceneTest {
protected:
    // The probe is 100 x 100 with its top at 150, so with X 150 its middle is 200, 200, where most
    // tests press. Probes join the focus chain in the order in which they are added, and Adopt
    // makes owner their callback context.
    Probe* AddProbe(const std::string& name, int x, CViewNode* parent = PageRoot()) {
        Probe* probe = CreateElement<Probe>(parent, name, &log);
        probe->Configure(
            {{UI_ATTR_X, x}, {UI_ATTR_Y, 150}, {UI_ATTR_WIDTH, 100}, {UI_ATTR_HEIGHT, 100}, {UI_ATTR_FOCUSABLE, true}});
        probe->SetState(CONTROL_STATE_NORMAL);
        probe->RegisterFocusable();
        owner.Adopt(probe);
        return probe;
    }

    std::vector<std::string> TakeLog() { return std::exchange(log, {}); }
    static UINT16 Cursor() { return CRootElement::GetInstance().GetCursorImage(); }

    std::vector<std::string> log;
    CInputManager& input = CInputManager::GetInstance();
    CFocusManager& focus = CFocusManager::GetInstance();
};

TEST_F(InputTest, AClickIsAReleaseNearThePressWithoutAMoveBetween) {
    AddProbe("a", 150);
    ButtonDown(200, 200);
    // 20 pixels off in both directions is still a click; 21 below is not.
    ButtonUp(220, 180);
    EXPECT_THAT(TakeLog(), ElementsAre("a up", "a fired"));

    ButtonDown(200, 200);
    ButtonUp(221, 200);
    // One pixel of movement spoils the click, even if the button comes up exactly where it went
    // down. The release at 5, 5 is outside the control, which gets its "up" all the same.
    for (const UI_POINT release : {UI_POINT{200, 200}, UI_POINT{5, 5}}) {
        ButtonDown(200, 200);
        MoveTo(201, 200);
        ButtonUp(release.X, release.Y);
    }
    ButtonDown(200, 200);
    // A cancelled press still gets its release, but no click. That makes four releases: one too
    // far off, two after a move and this one.
    input.CancelPointerPress();
    ButtonUp(200, 200);
    EXPECT_THAT(TakeLog(), ElementsAre("a up", "a up", "a up", "a up"));
    EXPECT_EQ(Focused(), nullptr) << "a click takes the focus only from another node";
}

TEST_F(InputTest, AClickMovesTheFocusBeforeItFires) {
    Probe* a = AddProbe("a", 0);
    Probe* b = AddProbe("b", 150);
    input.SetFocus(a->GetNode());
    // Focusing the focused node again is not skipped: it loses the focus and gains it anew.
    input.SetFocus(a->GetNode());
    EXPECT_THAT(TakeLog(), ElementsAre("a gained", "a lost", "a gained"));
    Click(b->GetNode());
    // The press tells the old control first. At the release the focus moves before the action
    // runs, so a callback already finds b focused.
    EXPECT_THAT(TakeLog(), ElementsAre("a elsewhere", "b up", "a lost", "b gained", "b fired"));

    ButtonDown(200, 200);
    pointer.SetButton(POINTER_CODE_THIRD);
    Settle();
    pointer.MoveTo(210, 200);
    Settle();
    EXPECT_THAT(TakeLog(), ElementsAre("b third", "b up", "b fired", "b third"));
}

// A dialog run by the loss of the focus ends by focusing something; that node loses it again to the one wanted, or
// two nodes would show the focus.
TEST_F(InputTest, ANodeFocusedWhileTheFocusIsLostLosesItToTheNewOne) {
    Probe* a = AddProbe("a", 0);
    Probe* b = AddProbe("b", 150);
    Probe* c = AddProbe("c", 300);
    input.SetFocus(a->GetNode());
    TakeLog();
    a->on_lost = [&] { input.SetFocus(b->GetNode()); };
    input.SetFocus(c->GetNode());
    EXPECT_THAT(TakeLog(), ElementsAre("a lost", "b gained", "b lost", "c gained"));
    EXPECT_EQ(Focused(), c->GetNode());
}

TEST_F(InputTest, TheHandShowsOverActionableControlsOnly) {
    Probe* a = AddProbe("a", 150);
    // Without a callback context nobody would hear its action, so the pointer stays an arrow over
    // it.
    AddProbe("ownerless", 300)->SetCallbackContext(nullptr);
    Click(20, 20, POINTER_CODE_SECONDARY);
    MoveTo(200, 200);
    EXPECT_EQ(Cursor(), 2561);
    MoveTo(350, 200);
    EXPECT_EQ(Cursor(), 2560);
    MoveTo(200, 200);
    // The control goes from under a resting pointer; the cursor must change back without a move.
    a->GetNode()->RemoveFromParent();
    EXPECT_EQ(Cursor(), 2560);
}

TEST_F(InputTest, TheWheelIsAnArrowKeyAlsoAfterAModifiedKey) {
    input.SetFocus(AddProbe("a", 0)->GetNode());
    Press({u'x', EFI_LEFT_CONTROL_PRESSED});
    TakeLog();
    pointer.Report(30, 30, POINTER_CODE_WHEEL_DOWN);
    Settle();
    // The Ctrl of the key before must not stick to the wheel's action.
    EXPECT_THAT(TakeLog(), ElementsAre("a key 4"));
    // The wheel report carries 30, 30, but the cursor stays in the middle of the 1024 x 768
    // screen.
    EXPECT_EQ(CRootElement::GetInstance().GetCursorNode()->GetPosition(), (UI_POINT{512, 384}));
}

TEST_F(InputTest, TheFocusChainSkipsDisabledAndRemovedNodes) {
    CViewNode* nodes[5];
    for (CViewNode*& node : nodes) {
        node = AddProbe("", 0)->GetNode();
    }
    // Nodes 1, 3 and 4 can still take the focus. Node 0 keeps its place in the chain and is passed
    // over, while node 2 is out of it.
    focus.SetNodeEnabled(nodes[0], false);
    nodes[2]->RemoveFromParent();
    EXPECT_EQ(focus.FindFocusCandidate(FOCUS_NEXT), nullptr);
    EXPECT_EQ(focus.GetFocusedOrFirst(), nodes[1]);
    // Asking for the disabled node 0 gives the focus to the next one able to take it.
    focus.SetFocus(nodes[0]);
    EXPECT_EQ(Focused(), nodes[1]);
    EXPECT_EQ(focus.FindFocusCandidate(FOCUS_PREVIOUS), nullptr);
    EXPECT_EQ(focus.FindFocusCandidate(FOCUS_NEXT), nodes[3]);
    // Unlike the steps to the previous and next node, FOCUS_FIRST returns the head of the chain
    // even when it is disabled.
    EXPECT_EQ(focus.FindFocusCandidate(FOCUS_FIRST), nodes[0]);

    // The chain is now 0, 4, 3, 1, and the focus stays on 1 while the nodes move round it.
    focus.ReorderNodes(std::array{nodes[4], nodes[3], nodes[1]});
    EXPECT_EQ(focus.FindFocusCandidate(FOCUS_PREVIOUS), nodes[3]);
    EXPECT_EQ(focus.FindFocusCandidate(FOCUS_LAST), nodes[1]);

    // The nodes to take out follow their anchor, up to the last of them; anything else leaves the chain alone.
    focus.RemoveNodes(nullptr, std::array{nodes[3], nodes[1]});
    // Node 3 comes before 1, not after it, so nothing is taken out; the empty list below does
    // nothing either.
    focus.RemoveNodes(nodes[1], std::array{nodes[3]});
    focus.RemoveNodes(nodes[4], std::span<CViewNode* const>{});
    EXPECT_EQ(Focused(), nodes[1]);
    EXPECT_EQ(focus.FindFocusCandidate(FOCUS_PREVIOUS), nodes[3]);
    // 3 and 1 do follow 4 and leave the chain. The focused node 1 is among them, so no node has
    // the focus afterwards.
    focus.RemoveNodes(nodes[4], std::array{nodes[3], nodes[1]});
    EXPECT_EQ(Focused(), nullptr);
    EXPECT_EQ(focus.FindFocusCandidate(FOCUS_LAST), nodes[4]);
    // The chain becomes 0, 3, 1, 4. The first node able to take the focus is 3, and 1 follows it.
    focus.InsertNodesAfter(nodes[0], std::array{nodes[3], nodes[1]});
    EXPECT_EQ(focus.GetFocusedOrFirst(), nodes[3]);
    EXPECT_EQ(focus.FindFocusCandidate(FOCUS_NEXT), nodes[1]);
}

TEST_F(InputTest, KeysAreForwardedAndADisabledControlHandsThemOn) {
    Probe* outer = AddProbe("outer", 300);
    Probe* a = AddProbe("a", 0, outer->GetNode());
    AddProbe("b", 150);
    input.SetFocus(a->GetNode());
    TakeLog();
    // The key passes by a and its container and goes to b, registered after a.
    a->GetNode()->SetForwardKeys(true);
    Press(kEnter);
    EXPECT_THAT(TakeLog(), ElementsAre("b fired"));

    // Neither Enter nor another key does anything to the greyed control itself; its container may take them.
    a->GetNode()->SetForwardKeys(false);
    a->SetState(CONTROL_STATE_DISABLED);
    Press(kEnter);
    Press(u'+');
    EXPECT_THAT(TakeLog(), ElementsAre("outer fired", "outer key 10"));
}

TEST_F(InputTest, AStateChangeLeavesHoverAndFocusAsTheyAre) {
    auto* a = Add<CControl>(
        PageRoot(),
        {{UI_ATTR_X, 150}, {UI_ATTR_Y, 150}, {UI_ATTR_WIDTH, 100}, {UI_ATTR_HEIGHT, 100}, {UI_ATTR_FOCUSABLE, true}});
    input.SetFocus(a->GetNode());
    MoveTo(200, 200);
    for (const CONTROL_STATE state : {CONTROL_STATE_DISABLED, CONTROL_STATE_HIDDEN, CONTROL_STATE_NORMAL}) {
        a->SetState(state);
        EXPECT_TRUE(a->IsHovered()) << state;
        EXPECT_TRUE(a->IsFocused()) << state;
    }
}

TEST_F(InputTest, OnePassForALongOperationTakesKeysAndLeavesTheDialogRunning) {
    Probe* a = AddProbe("a", 0);
    int presses = 0;
    a->SetCallback([&](CONTROL_CONTEXT*, CONTROL_EVENT&) {
        if (++presses == 1) {
            machine.keyboard.Press(u'+');
            // The flag makes the inner loop return after one pass. It gets its old value back at
            // the end of this block, before the outer loop goes on.
            const ScopedValue once(gUiPumpOnce, true);
            input.RunModalLoop();
            log.push_back("pumped");
        } else {
            input.EndModalLoop();
        }
    });
    input.SetFocus(a->GetNode());
    TakeLog();
    machine.keyboard.Type({kEnter, kEnter});
    input.RunModalLoop();
    // The plus key is handled inside the first callback, and "fired" follows only when that
    // callback returns. Had the single pass ended the outer loop as well, the second Enter would
    // not have arrived and `presses` would be 1.
    EXPECT_THAT(TakeLog(), ElementsAre("a key 10", "pumped", "a fired", "a fired"));
    EXPECT_EQ(presses, 2);
}

TEST_F(InputTest, ACallbackMayFreeItsPageWhateverTheEvent) {
    CTimer timer;
    const std::function<void(CViewNode*)> triggers[] = {
        [&](CViewNode* node) { Click(node); },
        [&](CViewNode*) { Press(kEnter); },
        [&](CViewNode* node) {
            timer.Start(node, 1);
            RunFor(350ms);
        },
    };
    for (const auto& trigger : triggers) {
        CViewNode* page = Add(PageRoot(), {0, 0, 500, 500})->GetNode();
        // Tells at the end whether the page was really freed, and not just taken out of the tree.
        // The plain pointers to the page and the probe must not be used once the trigger has run.
        const WeakPtr<CViewNode> page_memory = page;
        Probe* probe = AddProbe("a", 150, page);
        probe->SetCallback([&](CONTROL_CONTEXT*, CONTROL_EVENT&) {
            page->RemoveFromParent();
            // A dialog's loop runs inside the callback too.
            gUiPumpOnce = true;
            input.RunModalLoop();
        });
        input.SetFocus(probe->GetNode());
        trigger(probe->GetNode());
        // "fired" is written after the callback, so one entry shows that FireAction got to its end
        // although its page was gone.
        EXPECT_THAT(TakeLog(), testing::Contains("a fired").Times(1));
        EXPECT_FALSE(page_memory);
        EXPECT_EQ(Focused(), nullptr);
    }
}

TEST_F(InputTest, EndingAnInnerModalLoopEndsTheOuterOne) {
    Probe* probe = AddProbe("a", 0);
    int depth = 0;
    // The first two presses each open a loop inside the last, and the third ends them with one
    // call. Had only the innermost ended, the fourth Enter would reach a loop still running and
    // raise `depth` to 4.
    probe->SetCallback(
        [&](CONTROL_CONTEXT*, CONTROL_EVENT&) { ++depth < 3 ? input.RunModalLoop() : input.EndModalLoop(); });
    input.SetFocus(probe->GetNode());
    machine.keyboard.Type({kEnter, kEnter, kEnter, kEnter});
    input.RunModalLoop();
    EXPECT_EQ(depth, 3);
}

TEST_F(InputTest, TheSceneCanBeOpenedAgainAndAgain) {
    for (int run = 0; run < 6; ++run) {
        CloseScene();
        OpenScene();
        Probe* probe = AddProbe("a", 150);
        input.SetFocus(probe->GetNode());
        Click(probe->GetNode());
        probe->SetDragOnPress(true);
        // Leaves a drag under way when the scene closes. The next round's click must work all the
        // same, and the six presses left down add nothing to the six activations.
        ButtonDown(200, 200);
    }
    EXPECT_EQ(owner.Count(CONTROL_ACTION_ACTIVATE), 6u);
}

}  // namespace
