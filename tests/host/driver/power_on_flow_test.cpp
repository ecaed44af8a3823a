#include <gmock/gmock.h>

#include "engine/database/setup_database.h"
#include "engine/delegates.h"
#include "engine/engine_state.h"
#include "engine/form_browser.h"
#include "engine/forms/formset_table.h"
#include "engine/password.h"
#include "platform/hardware.h"
#include "platform/modules/console_control.h"
#include "platform/modules/setup_notifications.h"
#include "platform/modules/setup_request.h"
#include "tests/support/driver_test.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr VariableId kBootNext{u"BootNext", kGlobalVariableGuid};

// The flow with a stand-in for the graphical setup, and two options that boot: 1, then 2.
class PowerOnFlowTest : public DriverTest, GraphicalSetupDelegate {
protected:
    PowerOnFlowTest() {
        SetEngineVariable(0);
        SetBootOrder({1, 2});
    }

    void Load() {
        ASSERT_EQ(LoadDriver(), EFI_SUCCESS);
        gGraphicalSetup = this;
    }

    // Returns the time that passed until the flow stopped.
    VirtualTime Boot(VirtualTime limit = 60s) {
        Load();
        const VirtualTime start = machine.events.now();
        StartBootFlow();
        machine.processor.RunToEnd(limit);
        return machine.events.now() - start;
    }

    // The POST state in which each run of setup began.
    std::vector<POST_STATE> setups;
    std::function<void()> in_setup = Halt;

private:
    void FormatVersionStrings() override {}
    void RepaintScreen() override {}
    EFI_STATUS EnterGraphicalSetup() override {
        setups.push_back(gPostState);
        gEnterSetup = false;
        gPostState = POST_STATE_GRAPHICAL_SETUP;
        in_setup();
        return EFI_SUCCESS;
    }
};

TEST_F(PowerOnFlowTest, AMissingTimeoutIsStoredAsTenSecondsAndWaitedOut) {
    AddBootOption(1, u"One");
    const VirtualTime waited = Boot();
    EXPECT_THAT(booted, ElementsAre(1));
    EXPECT_TRUE(waited >= 10s && waited < 10500ms) << waited.count();
    EXPECT_EQ(machine.nvram.Get(kTimeoutVariable), (Bytes{10, 0}));
}

// Seconds stored, and the time waited.
class LongTimeoutTest : public PowerOnFlowTest, public testing::WithParamInterface<std::pair<UINT16, VirtualTime>> {};

TEST_P(LongTimeoutTest, EndsAtTheLongestThatTheTimerCounts) {
    const auto [seconds, expected] = GetParam();
    SetTimeout(seconds);
    AddBootOption(1, u"One");
    const VirtualTime waited = Boot(8000s);
    EXPECT_THAT(booted, ElementsAre(1));
    EXPECT_TRUE(waited >= expected && waited < expected + 500ms) << waited.count();
}

INSTANTIATE_TEST_SUITE_P(Timeouts, LongTimeoutTest,
                         testing::Values(std::pair{UINT16{6552}, VirtualTime(6552s)},
                                         std::pair{UINT16{6553}, VirtualTime(6553400ms)},
                                         std::pair{UINT16{7000}, VirtualTime(6553400ms)}));

TEST_F(PowerOnFlowTest, AnEndlessTimeoutWaitsForAHotKeyAndTheBootFollowsSetup) {
    SetTimeout(0xFFFF);
    AddBootOption(1, u"One");
    in_setup = [] { EXPECT_EQ(PostManager().DisplayPostMessage(u"Late"), EFI_UNSUPPORTED); };
    Boot(100s);
    EXPECT_THAT(booted, IsEmpty());

    machine.keyboard.Press(SCAN_F2);
    machine.processor.RunToEnd();
    EXPECT_THAT(setups, ElementsAre(POST_STATE_SETUP));
    EXPECT_THAT(booted, ElementsAre(1));
}

TEST_F(PowerOnFlowTest, ATimeoutWhoseTimerCannotBeMadeEndsAtOnceInsteadOfWaitingForAKey) {
    SetTimeout(5);
    AddBootOption(1, u"One");
    Load();
    machine.events.exhausted = true;
    const VirtualTime start = machine.events.now();
    StartBootFlow();
    machine.processor.RunToEnd(60s);
    EXPECT_LT(machine.events.now() - start, 5s);
    EXPECT_FALSE(setups.empty() && booted.empty()) << "the flow went on";
}

TEST_F(PowerOnFlowTest, TheBootMenuKeyCountsEvenWithoutATimeout) {
    SetTimeout(0);
    AddBootOption(1, u"One");
    machine.keyboard.Press(SCAN_F8);
    Boot();
    EXPECT_THAT(setups, ElementsAre(POST_STATE_BOOT_MENU));
}

TEST_F(PowerOnFlowTest, BootNextIsDeletedAndTriedFirstAndSetupOpensWhenAllFail) {
    SetTimeout(0);
    AddBootOption(1, u"One", FailingLoader);
    AddBootOption(2, u"Two", FailingLoader);
    AddBootOption(3, u"Disabled", FailingLoader, false);
    machine.nvram.Set(kBootNext, {2, 0});
    Boot();
    EXPECT_THAT(booted, ElementsAre(2, 1, 2));
    EXPECT_EQ(machine.nvram.Get(kBootNext), std::nullopt);
    EXPECT_THAT(setups, ElementsAre(POST_STATE_SETUP));

    const std::vector<EFI_GUID> signals = {kBootFlowDecidedGuid, kBeforePostWaitGuid, kAfterPostWaitGuid,
                                           kFirstBootAttemptReturnedGuid};
    std::vector<EFI_GUID> seen = machine.handles.installed;
    std::erase_if(seen, [&](const EFI_GUID& guid) { return std::ranges::count(signals, guid) == 0; });
    EXPECT_EQ(seen, signals);
}

TEST_F(PowerOnFlowTest, ABootNextOfAnotherSizeIsNeitherDeletedNorBooted) {
    SetTimeout(0);
    AddBootOption(1, u"One");
    AddBootOption(2, u"Two");
    machine.nvram.Set(kBootNext, {2, 0, 0, 0});
    Boot();
    EXPECT_THAT(booted, ElementsAre(1));
    EXPECT_TRUE(machine.nvram.Get(kBootNext));
}

TEST_F(PowerOnFlowTest, AUserNeverGetsIntoSetup) {
    SetTimeout(0);
    AddBootOption(1, u"One", FailingLoader);
    gPasswordAccess = PASSWORD_ACCESS_USER;
    machine.keyboard.Press(SCAN_DELETE);
    Load();
    StartBootFlow();
    EXPECT_TRUE(machine.processor.RunUntil([&] { return booted.size() >= 3; }));
    EXPECT_THAT(setups, IsEmpty());
}

TEST_F(PowerOnFlowTest, AnExternalBootReturnsAfterOneAttempt) {
    AddBootOption(1, u"One", FailingLoader);
    AddBootOption(2, u"Two", FailingLoader);
    WriteStoredBootFlow(BOOT_FLOW_EXTERNAL_BOOT);
    EXPECT_LT(Boot(), 2s);
    EXPECT_TRUE(boot_flow_status);
    EXPECT_THAT(booted, testing::Not(testing::Contains(2)));
    EXPECT_EQ(ReadStoredBootFlow(), BOOT_FLOW_NORMAL);
    EXPECT_EQ(gBootFlowDepth, 0u);
}

TEST_F(PowerOnFlowTest, TheSetupKeyCallsOffAnExternalBoot) {
    AddBootOption(1, u"One");
    WriteStoredBootFlow(BOOT_FLOW_EXTERNAL_BOOT);
    machine.keyboard.Press(SCAN_DELETE);
    Boot();
    EXPECT_EQ(boot_flow_status, EFI_UNSUPPORTED);
    EXPECT_THAT(booted, IsEmpty());
}

TEST_F(PowerOnFlowTest, WithNothingToBootFlowFiveSaysSoUntilSetupIsAskedFor) {
    WriteStoredBootFlow(BOOT_FLOW_NO_WAIT);
    Boot(1s);
    EXPECT_TRUE(machine.console.Shows(u"No option to boot to."));
    machine.keyboard.Type({u'x', SCAN_DELETE});
    machine.processor.RunToEnd();
    EXPECT_THAT(setups, ElementsAre(POST_STATE_SETUP));
}

TEST_F(PowerOnFlowTest, ANestedCallRunsSetupOnceAndReturns) {
    SetTimeout(0);
    in_setup = [] {};
    AddBootOption(1, u"Application", [&](EFI_HANDLE) -> EFI_STATUS {
        EXPECT_EQ(PostManager().RunBootFlow(), EFI_SUCCESS);
        Halt();
    });
    Boot();
    EXPECT_EQ(setups.size(), 1u);
    EXPECT_EQ(gBootFlowDepth, 1u);
}

TEST_F(PowerOnFlowTest, ThePlatformsPromptCanAskForSetup) {
    static PLATFORM_SETUP_REQUEST_PROTOCOL request;
    request = {.UpdateRequest = []() EFIAPI { request.SecondRequest = 1; }};
    const PLATFORM_SETUP_PROMPT_PROTOCOL prompt = {
        [](PLATFORM_SETUP_REQUEST_PROTOCOL*) EFIAPI { return EFI_SUCCESS; },
        [](UINT8*) EFIAPI { return PLATFORM_SETUP_PROMPT_PROTOCOL::kStatusEnterSetup; }};
    InstallProtocol(&request);
    InstallProtocol(&prompt);
    const VariableId cmos_flag{u"CMOSfailflag", Guid("C89DC9C7-5105-472C-A743-B1621E142B41")};
    machine.nvram.Set(cmos_flag, {1, 1});
    AddBootOption(1, u"One");

    EXPECT_LT(Boot(), 2s);
    EXPECT_EQ(setups.size(), 1u);
    EXPECT_EQ(machine.nvram.Get(cmos_flag), (Bytes{1, 0}));
}

TEST_F(PowerOnFlowTest, AShortEngineVariableIsExtendedBeforeTheBootWithoutConsoleControl) {
    SetTimeout(0);
    machine.nvram.Set(kEngineVariable, {0, 0, 0, 0}, kPersistentBootOnly);
    AddBootOption(1, u"One");
    machine.handles.refuse = [](const EFI_GUID& guid) { return guid == EFI_CONSOLE_CONTROL_PROTOCOL::kGuid; };
    Boot();
    EXPECT_THAT(booted, ElementsAre(1));
    EXPECT_EQ(machine.nvram.Get(kEngineVariable)->size(), sizeof(QORVYN_SETUP));
}

TEST_F(PowerOnFlowTest, SendFormShowsOnlyHandlesWithFormsAndRefusesToNest) {
    Load();
    const auto send = [](std::vector<EFI_HII_HANDLE> handles) {
        return gFormBrowser2.SendForm(&gFormBrowser2, handles.data(), handles.size(), nullptr, 0, nullptr, nullptr);
    };
    ASSERT_EQ(LoadDynamicPages(), EFI_SUCCESS);
    const EFI_HII_HANDLE forms = gPageList[*FindFirstPageOfFormSet(kBoardFormSetGuid)].HiiHandle;
    const EFI_HII_HANDLE strings = machine.hii.AddStrings({});
    EXPECT_EQ(send({}), EFI_INVALID_PARAMETER);
    EXPECT_EQ(send({strings}), EFI_NOT_FOUND);

    in_setup = [&] {
        EXPECT_THAT(gSendFormHandles, ElementsAre(forms));
        gSetupRunning = true;
        EXPECT_EQ(send({forms}), EFI_UNSUPPORTED);
    };
    gEnterSetup = true;
    std::optional<EFI_STATUS> status;
    machine.processor.Start([&] { status = send({strings, forms}); });
    ASSERT_TRUE(machine.processor.RunUntil([&] { return machine.console.Shows(u"SendForm Unsupported"); }));
    machine.keyboard.Type({kEnter});
    machine.processor.RunToEnd();
    EXPECT_EQ(status, EFI_SUCCESS);
    EXPECT_THAT(gSendFormHandles, IsEmpty());
    EXPECT_TRUE(gEnterSetup);
}

}  // namespace
