#include "boot/flow/boot_flow_table.h"
#include "boot/graphics/bmp_header.h"
#include "boot/input/post_hot_keys.h"
#include "boot/launch/launch.h"
#include "boot/options/key_options.h"
#include "engine/database/setup_database.h"
#include "engine/engine_state.h"
#include "engine/password.h"
#include "platform/modules/boot_notifications.h"
#include "platform/modules/key_code.h"
#include "string_ids.h"
#include "tests/host/boot/boot_manager_test.h"

namespace {

class BootFlowTest : public BootManagerTest {
protected:
    static EFI_STATUS Process(UINT32 flow) {
        WriteStoredBootFlow(flow);
        return ProcessBootFlowEntry();
    }

    void Poll(std::initializer_list<Key> keys) {
        gEnterSetup = false;
        gBootFlow = BOOT_FLOW_NORMAL;
        for (const Key key : keys) {
            machine.keyboard.Press(key);
        }
        PollPostHotKeys();
    }
};

TEST_F(BootFlowTest, EachValueHasItsAnswer) {
    const struct {
        UINT32 flow;
        EFI_STATUS at_entry;
        EFI_STATUS after_no_boot;
    } kCases[] = {
        {BOOT_FLOW_NORMAL, EFI_SUCCESS, EFI_UNSUPPORTED},        {0x77, EFI_SUCCESS, EFI_SUCCESS},
        {BOOT_FLOW_PAGE_F00C, EFI_UNSUPPORTED, EFI_NOT_STARTED}, {BOOT_FLOW_NO_WAIT, EFI_NOT_STARTED, EFI_NOT_STARTED},
        {BOOT_FLOW_HOT_KEY, EFI_NOT_FOUND, EFI_UNSUPPORTED},     {BOOT_FLOW_OEM_IMAGE, EFI_NOT_FOUND, EFI_UNSUPPORTED},
    };
    for (const auto& test : kCases) {
        EXPECT_EQ(Process(test.flow), test.at_entry) << test.flow;
        EXPECT_EQ(ProcessNoBootDeviceFlow(), test.after_no_boot) << test.flow;
    }
    EXPECT_THAT(machine.images.loaded_paths, IsEmpty());
}

TEST_F(BootFlowTest, SetupOpensOnTheRowsPageUnlessTheTpmAsksForMore) {
    const VariableId tpm_flow{u"TPMBootFlow", Guid("B6460A49-0AC1-484F-AE58-F16EB239DB3D")};
    WriteVariableAs<UINT32>(tpm_flow, kVolatileBootOnly, BOOT_FLOW_NORMAL);
    Process(BOOT_FLOW_ENTER_SETUP);
    EXPECT_TRUE(gEnterSetup);
    EXPECT_EQ(gPageList[gBootFlowPageIndex].FormId, 0x2713);

    WriteVariableAs<UINT32>(tpm_flow, kVolatileBootOnly, BOOT_FLOW_NO_WAIT);
    EXPECT_EQ(Process(BOOT_FLOW_ENTER_SETUP), EFI_NOT_STARTED);
    EXPECT_FALSE(gEnterSetup);
}

TEST_F(BootFlowTest, TheBootMenuIsRefusedToAUser) {
    const auto opens = [this](std::u16string_view user, std::u16string_view admin, PASSWORD_ACCESS access) {
        SetEngineVariable(0, user, admin);
        BuildVariableCache();
        gPasswordAccess = access;
        gEnterSetup = false;
        Process(BOOT_FLOW_BOOT_MENU);
        return gEnterSetup;
    };
    EXPECT_FALSE(opens(u"u", u"", PASSWORD_ACCESS_ADMIN));
    EXPECT_FALSE(opens(u"u", u"a", PASSWORD_ACCESS_USER));
    EXPECT_TRUE(opens(u"u", u"a", PASSWORD_ACCESS_ADMIN));
    EXPECT_TRUE(opens(u"", u"a", PASSWORD_ACCESS_NONE));
    EXPECT_EQ(gPostState, POST_STATE_BOOT_MENU);
}

TEST_F(BootFlowTest, AFailedExternalBootFallsBackOnRemovableMediaAndTheShell) {
    machine.AddUsbDrive().AddFile(kRemovableMediaFile, machine.images.Define(FailingLoader));
    machine.volume.SetFile(kFirmwareShellFileGuid, machine.images.Define(FailingLoader), EFI_SECTION_PE32);
    WriteStoredBootFlow(BOOT_FLOW_EXTERNAL_BOOT);
    EXPECT_EQ(ProcessNoBootDeviceFlow(), EFI_UNSUPPORTED);
    EXPECT_EQ(machine.handles.CountInstalls(kBeforeImageStartGuid), 2u);
    EXPECT_EQ(machine.handles.CountInstalls(kBeforeFallbackShellGuid), 1u);
}

TEST_F(BootFlowTest, AnotherModulesImageIsDrawnWhereItAsks) {
    static const Bytes kRedDot =
        ByteWriter()
            .Write(BMP_HEADER{.FileSize = 58, .PixelOffset = 54, .Width = 1, .Height = 1, .BitsPerPixel = 24})
            .U32(0xFF0000)
            .Take();
    OEM_BOOT_FLOW_IMAGE_PROTOCOL provider{[](OEM_BOOT_FLOW_IMAGE_PROTOCOL*, INTN* x, INTN* y, const UINT8** image)
                                              EFIAPI {
                                                  *x = 30;
                                                  *y = 40;
                                                  *image = kRedDot.data();
                                                  return EFI_SUCCESS;
                                              },
                                          [](OEM_BOOT_FLOW_IMAGE_PROTOCOL*) EFIAPI { return EFI_ALREADY_STARTED; }};
    InstallProtocol(&provider);
    EXPECT_EQ(Process(BOOT_FLOW_OEM_IMAGE), EFI_ALREADY_STARTED);
    EXPECT_EQ(machine.display.Pixel(30, 40), 0xFF0000u);
}

TEST_F(BootFlowTest, ARowsMessageIsShownUntilItsTimeIsUp) {
    const size_t events = machine.events.open_events();
    ProcessBootFlowRow({.MessageId = kStrEnteringBootMenu, .MessageSeconds = 2});
    EXPECT_TRUE(machine.console.Shows(u"Entering Boot Menu..."));
    machine.events.Advance(1900ms);
    EXPECT_EQ(machine.events.open_events(), events + 1);
    machine.events.Advance(200ms);
    EXPECT_EQ(machine.events.open_events(), events);
}

TEST_F(BootFlowTest, OnlyTheFirstPendingKeyCounts) {
    for (const Key key : {Key(SCAN_DELETE), Key(SCAN_F2), Key(u'.')}) {
        Poll({key, SCAN_F8});
        EXPECT_TRUE(gEnterSetup);
        EXPECT_EQ(gBootFlow, BOOT_FLOW_NORMAL);
    }
    Poll({{SCAN_DELETE, EFI_LEFT_CONTROL_PRESSED}, SCAN_DELETE});
    EXPECT_FALSE(gEnterSetup);
    Poll({SCAN_F8});
    EXPECT_EQ(gBootFlow, BOOT_FLOW_BOOT_MENU);
}

TEST_F(BootFlowTest, ThePostKeysAreReadFromTheConsolesOwnInput) {
    KEY_CODE_PROTOCOL module{};
    module.ReadKey = [](KEY_CODE_PROTOCOL*, UI_KEY_RECORD* key) EFIAPI {
        *key = {.ScanCode = SCAN_F2};
        return EFI_SUCCESS;
    };
    InstallProtocol<KEY_CODE_PROTOCOL>(&module, &gST->ConsoleInHandle);
    Poll({SCAN_F8});
    EXPECT_FALSE(gEnterSetup);
    EXPECT_EQ(gBootFlow, BOOT_FLOW_BOOT_MENU);
}

TEST_F(BootFlowTest, AHotKeyBootAnswersWithItsOptionsStatus) {
    AddBootOption(3, u"A", [](EFI_HANDLE) { return EFI_UNSUPPORTED; });
    AddBootOption(4, u"B", [](EFI_HANDLE) { return EFI_SUCCESS; });
    LoadOptions();
    gHotKeys = {{SCAN_NULL, u'b', 0x80000030, 1}, {SCAN_NULL, u'b', 0x8000000C, 3}, {SCAN_NULL, u'c', 0x8000000C, 4}};
    Poll({{u'b', EFI_RIGHT_CONTROL_PRESSED}});
    EXPECT_EQ(Process(gBootFlow), EFI_UNSUPPORTED);
    Poll({{u'c', EFI_RIGHT_CONTROL_PRESSED}});
    EXPECT_EQ(Process(gBootFlow), EFI_SUCCESS);
    EXPECT_THAT(booted, ElementsAre(3, 4));
}

TEST_F(BootFlowTest, AModulesHotKeyRunsItsHandler) {
    const ModuleHotKeyCallback callbacks[] = {[](CHAR16 character, UINT16, UINT32, BootFlowHandler* handler) EFIAPI {
        *handler = [](const BOOT_FLOW*) EFIAPI { return EFI_NO_MEDIA; };
        return BOOLEAN{character == u'r'};
    }};
    gModuleHotKeys = callbacks;
    Poll({u'x'});
    EXPECT_EQ(gBootFlow, BOOT_FLOW_NORMAL);
    Poll({u'r'});
    EXPECT_EQ(Process(gBootFlow), EFI_NO_MEDIA);
}

TEST_F(BootFlowTest, AnEarlierPhaseCanAskForSetup) {
    CheckSetupRequestHob();
    EXPECT_FALSE(gEnterSetup);
    machine.AddHob(EFI_HOB_TYPE_GUID_EXTENSION, ByteWriter().Write(kSetupRequestHobGuid).U8(1).bytes());
    CheckSetupRequestHob();
    EXPECT_TRUE(gEnterSetup);
}

}  // namespace
