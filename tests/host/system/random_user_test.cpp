// A user who presses, clicks and drags at random, from each tab and tool in turn. RANDOM_USER_EVENTS and
// RANDOM_USER_SEED make a long or another run. Each new power-on keeps about 10 MB of the run it abandons, so 200,000
// events are best run as 20 seeds of 10,000.

#include <cstdlib>
#include <random>
#include <set>

#include "engine/engine_state.h"
#include "tests/support/setup_test.h"

namespace {

// Every other variable may be stored only from a dialog or a tool's page.
const std::set<std::u16string> kWrittenAtOnce = {u"PlatformLang", u"CheckFavDelAll", u"EnterVexoUpdate"};

constexpr Key kCommonKeys[] = {SCAN_UP,    SCAN_DOWN, SCAN_DOWN, SCAN_DOWN, SCAN_LEFT,
                               SCAN_RIGHT, kEnter,    kEnter,    CHAR_TAB};
constexpr std::u16string_view kCharacters = u"0123456789acpuF+- .\b";
constexpr UINT32 kOtherButtons[] = {POINTER_CODE_SECONDARY, POINTER_CODE_THIRD, POINTER_CODE_WHEEL_UP,
                                    POINTER_CODE_WHEEL_DOWN};

// Where the user is taken after each kTourEvents events, so that every run reaches each tab and tool: by the links of
// these texts, or by a hot key.
constexpr size_t kTourEvents = 50;
struct Destination {
    std::vector<std::string_view> path;
    std::optional<Key> key;
};
const Destination kTour[] = {
    {{"Pinlist"}},
    {{"Main"}},
    {{"Main", "Security"}},
    {{"Tuning"}},
    {{"Tuning", "Boost Limits"}},
    {{"Advanced"}},
    {{"Advanced", "SATA Configuration"}},
    {{"Advanced", "USB Configuration"}},
    {{"Advanced", "Network Stack Configuration"}},
    {{"Monitor"}},
    {{"Monitor", "Sorelfan Configuration"}},
    {{"Boot"}},
    {{"Boot", "Delete Boot Option"}},
    {{"Tool"}},
    {{"Tool", "VEXO Flash Utility"}},
    {{"Tool", "SSD Secure Erase"}},
    {{"Tool", "ORVA User Profile"}},
    {{"Tool", "GPU Survey"}},
    {{"Tool", "Memory Module Information"}},
    {{"Exit"}},
    {{}, SCAN_F3},
    {{}, SCAN_F4},
    {{}, SCAN_F6},
    {{}, SCAN_F7},
    {{}, SCAN_F9},
    {{}, SCAN_F11},
};

size_t Setting(const char* name, size_t otherwise) {
    const char* value = std::getenv(name);
    return value ? std::strtoull(value, nullptr, 10) : otherwise;
}

void CollectTargets(const SETUP_ITEM& item, std::vector<UI_RECT>& targets) {
    if (item.Widget && item.Node()->IsVisible()) {
        if (item.Focusable && item.Children.empty()) {
            targets.push_back(item.Node()->GetBounds());
        }
        for (const ItemRef& child : item.Children) {
            CollectTargets(*child, targets);
        }
    }
}

class RandomUser : public SetupTest {
protected:
    int Below(size_t limit) { return static_cast<int>(random_() % std::max<size_t>(limit, 1)); }

    template <typename Choices>
    auto OneOf(const Choices& choices) {
        return choices[Below(std::size(choices))];
    }

    // Mostly somewhere on a control, because most of the screen does nothing.
    std::pair<int, int> PickPoint() {
        const int width = static_cast<int>(machine.display.width());
        const int height = static_cast<int>(machine.display.height());
        std::vector<UI_RECT> targets;
        if (gRun.ShownPage && Below(4) != 0) {
            CollectTargets(*gRun.ShownPage, targets);
        }
        if (targets.empty()) {
            return {Below(width), Below(height)};
        }
        const UI_RECT target = OneOf(targets);
        return {std::clamp(target.Left + Below(target.Width()), 0, width - 1),
                std::clamp(target.Top + Below(target.Height()), 0, height - 1)};
    }

    void Drag(int x, int y) {
        pointer->MoveTo(x, y);
        pointer->SetButton(POINTER_CODE_PRIMARY);
        for (int step = Below(4); step >= 0; --step) {
            const auto [to_x, to_y] = PickPoint();
            pointer->MoveTo(to_x, to_y);
        }
        pointer->SetButton(POINTER_CODE_NONE);
    }

    void Act() {
        const auto [x, y] = PickPoint();
        const int kind = Below(100);
        if (kind < 40) {
            machine.keyboard.Press(OneOf(kCommonKeys));
        } else if (kind < 52) {
            machine.keyboard.Press(
                {static_cast<decltype(SCAN_NULL)>(1 + Below(SCAN_ESC)), Below(10) == 0 ? EFI_LEFT_CONTROL_PRESSED : 0});
        } else if (kind < 62) {
            machine.keyboard.Press(OneOf(kCharacters));
        } else if (kind < 85) {
            pointer->Click(x, y);
        } else if (kind < 90) {
            pointer->Click(x, y, OneOf(kOtherButtons));
        } else if (kind < 95) {
            pointer->MoveTo(x, y);
        } else {
            Drag(x, y);
        }
        // Usually too short for an animation to end.
        machine.processor.RunFor(Below(20) == 0 ? 500ms : 15ms);
    }

    void PowerOnAgain() {
        Restart();
        // This user could not repeat a password.
        SetEngineVariable(0);
        machine.AddUsbDrive().AddFile(u"\\folder\\old.CMO", Bytes(100, 1));
        AddBootOption(1, u"First", FailingLoader);
        AddBootOption(2, u"Second", FailingLoader);
        EnterSetup();
    }

    static bool OnTabs() {
        return gSetupRunning && gRun.ShownPage && gRun.ShownPage == gRun.AdvancedFrame && !gRun.ModalDialog;
    }

    // Back to the tabs by keys where they are enough, for each new power-on abandons a thread of the last one.
    void ReturnToTabs() {
        for (int tries = 0; tries < 4 && machine.processor.state() == FakeProcessor::State::kRunning && !OnTabs();
             ++tries) {
            Press(gSetupRunning && gRun.ShownPage == gRun.VexoModePage && !gRun.ModalDialog ? Key(SCAN_F7)
                                                                                            : Key(SCAN_ESC));
        }
        if (machine.processor.state() != FakeProcessor::State::kRunning || !OnTabs()) {
            PowerOnAgain();
        }
    }

    void Visit(const Destination& destination) {
        ReturnToTabs();
        // A tab keeps its last page, where the link may not be.
        for (bool fresh = false; const std::string_view step : destination.path) {
            if (!ShowsButton(step) && !fresh) {
                PowerOnAgain();
                fresh = true;
                for (const std::string_view earlier : destination.path) {
                    if (earlier == step) {
                        break;
                    }
                    ASSERT_NO_FATAL_FAILURE(Open({earlier}));
                }
            }
            ASSERT_NO_FATAL_FAILURE(Open({step}));
        }
        if (destination.key) {
            Press(*destination.key);
        }
    }

    std::mt19937 random_{static_cast<UINT32>(Setting("RANDOM_USER_SEED", 1))};
};

TEST_F(RandomUser, BreaksNothingAndStoresNothingUnasked) {
    const size_t events = Setting("RANDOM_USER_EVENTS", 1500);
    for (size_t event = 0; event < events && !HasFailure(); ++event) {
        if (event % kTourEvents == 0) {
            const Destination& destination = kTour[event / kTourEvents % std::size(kTour)];
            ASSERT_NO_FATAL_FAILURE(Visit(destination)) << "event " << event;
        } else if (machine.processor.state() != FakeProcessor::State::kRunning || !gSetupRunning) {
            ASSERT_NO_FATAL_FAILURE(PowerOnAgain()) << "event " << event;
        }
        const auto on_main_page = [] {
            return gRun.ShownPage && (gRun.ShownPage == gRun.AdvancedFrame || gRun.ShownPage == gRun.VexoModePage);
        };
        const bool started_on_main_page = on_main_page();
        const std::vector<FakeNvram::Variable> stored = machine.nvram.Persistent();
        Act();
        if (started_on_main_page && on_main_page()) {
            for (const FakeNvram::Variable& variable : machine.nvram.Persistent()) {
                EXPECT_TRUE(kWrittenAtOnce.contains(variable.name.Name) || std::ranges::count(stored, variable) != 0)
                    << ToUtf8(variable.name.Name) << " changed at event " << event;
            }
        }
        machine.display.blits.clear();
        machine.nvram.writes.clear();
    }
}

}  // namespace
