// NVRAM that an operating system has filled with anything, and NVRAM that refuses to be written.

#include <random>

#include "engine/engine_state.h"
#include "tests/support/setup_test.h"

namespace {

using Variable = FakeNvram::Variable;

class DamagedStorage : public SetupTest {
protected:
    void AddLoaders() {
        AddBootOption(1, u"First");
        AddBootOption(2, u"Second");
    }

    // What a board holds after some use.
    std::vector<Variable> UsedNvram() {
        AddLoaders();
        SetTimeout(1);
        EnterSetup();
        Open({"Tuning"});
        Choose("Power Saving Mode", "Enabled");
        SaveAndReset();
        return machine.nvram.Persistent();
    }

    // When refused. The counter of saves is the platform's own statistic.
    bool WouldLoseSomething(const Variable& write) const {
        return (write.attributes & EFI_VARIABLE_NON_VOLATILE) && write.name.Name != u"SetUpdateCountVar" &&
               machine.nvram.Get(write.name).value_or(Bytes()) != write.data;
    }

    void RestartWith(std::vector<Variable> variables) {
        Restart();
        booted.clear();
        AddLoaders();
        machine.nvram.variables = std::move(variables);
    }
};

enum class Damage { kMissing, kShort, kOversized, kRandom };

class DamagedVariable : public DamagedStorage, public testing::WithParamInterface<Damage> {};

TEST_P(DamagedVariable, StopsNeitherSetupNorTheBoot) {
    std::mt19937 random(1);
    const std::vector<Variable> intact = UsedNvram();
    for (const Variable& victim : intact) {
        SCOPED_TRACE(ToUtf8(victim.name.Name));
        Bytes data = victim.data;
        switch (GetParam()) {
        case Damage::kMissing:
            data.clear();
            break;
        case Damage::kShort:
            data.resize((data.size() + 1) / 2);
            break;
        case Damage::kOversized:
            data.resize(data.size() + 1001, 0xFF);
            break;
        case Damage::kRandom:
            std::ranges::generate(data, [&] { return static_cast<UINT8>(random()); });
            // Random passwords are passwords, and lock the machine as they should.
            if (victim.name.Name == kEngineVariable.Name) {
                std::fill_n(data.begin(), data.size() - 1, 0);
            }
        }
        RestartWith(intact);
        machine.nvram.Set(victim.name, data, victim.attributes);
        ASSERT_NO_FATAL_FAILURE(EnterSetup());
        QuitSetup();
        EXPECT_TRUE(machine.processor.RunUntil([this] { return !booted.empty(); }));
    }
}

INSTANTIATE_TEST_SUITE_P(Each, DamagedVariable,
                         testing::Values(Damage::kMissing, Damage::kShort, Damage::kOversized, Damage::kRandom));

TEST_F(DamagedStorage, EachRefusedWriteOfASaveIsShownAndLosesNothing) {
    const std::vector<Variable> before = UsedNvram();
    for (size_t failing = 0;; ++failing) {
        RestartWith(before);
        EnterSetup();
        Open({"Tuning"});
        Choose("Power Saving Mode", "Disabled");
        Open({"Boot"});
        Enter("Boot Delay (s)", u"7");
        Choose("Boot Option #1", "Second");
        Press(SCAN_F10);
        std::optional<Variable> refused;
        machine.nvram.refuse = [&, seen = size_t{0}](const VariableName& name) mutable {
            if (!WouldLoseSomething(machine.nvram.writes.back()) || seen++ != failing) {
                return false;
            }
            refused = {name, machine.nvram.AttributesOf(name), machine.nvram.Get(name).value_or(Bytes())};
            return true;
        };
        Press(kEnter);
        machine.processor.RunFor(1s);
        machine.nvram.refuse = nullptr;
        if (!refused) {
            EXPECT_GE(failing, 3u);
            EXPECT_EQ(machine.processor.reset, EfiResetWarm);
            return;
        }
        SCOPED_TRACE(ToUtf8(refused->name.Name));
        EXPECT_FALSE(machine.processor.reset);
        EXPECT_NE(gRun.ShownPage, gRun.CurrentPage) << "no message";
        EXPECT_EQ(machine.nvram.Get(refused->name).value_or(Bytes()), refused->data);
    }
}

}  // namespace
