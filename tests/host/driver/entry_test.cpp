#include "driver/entry.h"
#include "board/modules/install.h"
#include "boot/post/post_screen.h"
#include "engine/engine_state.h"
#include "engine/form_browser.h"
#include "engine/hii_strings.h"
#include "platform/modules/console_control.h"
#include "platform/modules/pointer_device.h"
#include "platform/modules/post_status.h"
#include "tests/support/driver_test.h"

namespace {

class EntryTest : public DriverTest {
protected:
    EntryTest() {
        machine.handles.Install(EFI_FORM_BROWSER2_PROTOCOL::kGuid, &stock_browser);
        InstallBoardModules();
    }

    static EFI_STATUS Enter() { return SetupEngineEntry(gImageHandle, gST); }

    void ExpectFailureToLeaveNothing(EFI_STATUS expected) {
        const size_t events = machine.events.open_events();
        const size_t handles = LocateAllHandles().size();
        EXPECT_EQ(Enter(), expected);
        for (const EFI_GUID& guid :
             {POST_MANAGER_PROTOCOL::kGuid, HOT_KEY_STATUS_PROTOCOL::kGuid, BGRT_INVALIDATE_PROTOCOL::kGuid}) {
            EXPECT_FALSE(IsProtocolInstalled(guid));
        }
        EXPECT_EQ(LocateProtocol<EFI_FORM_BROWSER2_PROTOCOL>(), &stock_browser);
        EXPECT_EQ(machine.events.open_events(), events);
        EXPECT_EQ(LocateAllHandles().size(), handles);
    }

    EFI_FORM_BROWSER2_PROTOCOL stock_browser{};
};

TEST_F(EntryTest, TakesThePlaceOfTheOtherFormBrowserAndShowsThePostScreen) {
    SetEngineVariable(0);
    ASSERT_EQ(Enter(), EFI_SUCCESS);
    const std::vector<EFI_HANDLE> browsers = LocateHandles(EFI_FORM_BROWSER2_PROTOCOL::kGuid);
    ASSERT_EQ(browsers.size(), 1u);
    EXPECT_TRUE(HasProtocol(browsers[0], POST_MANAGER_PROTOCOL::kGuid));
    EXPECT_TRUE(HasProtocol(browsers[0], BGRT_INVALIDATE_PROTOCOL::kGuid));
    EXPECT_TRUE(HasProtocol(gST->ConsoleInHandle, EFI_SIMPLE_TEXT_INPUT_PROTOCOL::kGuid));
    EXPECT_EQ(gPostState, POST_STATE_TEXT);
}

TEST_F(EntryTest, WithoutItsDatabaseNothingStaysInstalled) {
    machine.volume.files.erase(SetupFileGuid());
    ExpectFailureToLeaveNothing(EFI_NOT_FOUND);
}

TEST_F(EntryTest, WithoutThePostManagerThePostScreenStillShowsAndTheOtherFormBrowserStays) {
    SetEngineVariable(0);
    machine.handles.refuse = [](const EFI_GUID& guid) { return guid == POST_MANAGER_PROTOCOL::kGuid; };
    ASSERT_EQ(Enter(), EFI_SUCCESS);
    EXPECT_FALSE(IsProtocolInstalled(POST_MANAGER_PROTOCOL::kGuid));
    EXPECT_FALSE(IsProtocolInstalled(BGRT_INVALIDATE_PROTOCOL::kGuid));
    EXPECT_EQ(LocateProtocol<EFI_FORM_BROWSER2_PROTOCOL>(), &stock_browser);
    EXPECT_EQ(gPostState, POST_STATE_TEXT);
}

TEST_F(EntryTest, WithoutEventsNothingStaysInstalled) {
    machine.events.exhausted = true;
    ExpectFailureToLeaveNothing(EFI_OUT_OF_RESOURCES);
}

TEST_F(EntryTest, ThePostScreenWaitsForTheLastConsoleButNotForThePointerAndThenPollsTheHotKeys) {
    SetEngineVariable(1);
    const auto* control = LocateProtocol<EFI_CONSOLE_CONTROL_PROTOCOL>();
    auto* pointer = LocateProtocol<POINTER_DEVICE_PROTOCOL>();
    machine.handles.RemoveAll(EFI_CONSOLE_CONTROL_PROTOCOL::kGuid);
    machine.handles.RemoveAll(POINTER_DEVICE_PROTOCOL::kGuid);
    ASSERT_EQ(Enter(), EFI_SUCCESS);
    EXPECT_EQ(gPostState, POST_STATE_INIT);
    EXPECT_EQ(gConsoleArrivalMask, 0x0Du);
    InstallProtocol(control);
    EXPECT_EQ(gPostState, POST_STATE_LOGO);
    EXPECT_EQ(gConsoleArrivalMask, 0x0Fu);
    InstallProtocol(pointer);
    EXPECT_EQ(gConsoleArrivalMask, 0x1Fu);

    machine.keyboard.Press(SCAN_DELETE);
    machine.events.Advance(500ms);
    EXPECT_TRUE(gEnterSetup);
}

TEST_F(EntryTest, OtherModulesCanTakeOverTheHotKeyPolling) {
    ASSERT_EQ(Enter(), EFI_SUCCESS);
    const auto* hot_keys = LocateProtocol<HOT_KEY_STATUS_PROTOCOL>();
    BOOLEAN enter_setup = false;
    UINT32 flow = 0;
    EXPECT_EQ(hot_keys->ReadPostKeysHook(&enter_setup, &flow), EFI_NOT_READY);

    hot_keys->ClosePostKeyTimer();
    machine.keyboard.Press(SCAN_F8);
    machine.events.Advance(2s);
    EXPECT_EQ(gBootFlow, BOOT_FLOW_NORMAL);
    EXPECT_EQ(hot_keys->ReadPostKeysHook(&enter_setup, &flow), EFI_SUCCESS);
    EXPECT_EQ(flow, BOOT_FLOW_BOOT_MENU);
}

}  // namespace
