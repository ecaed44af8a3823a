#include "boot/board_setup.h"
#include "boot/platform_hooks/legacy_region.h"
#include "boot/platform_hooks/post_hooks.h"
#include "boot/platform_hooks/setup_hooks.h"
#include "boot/processor/cpu_type.h"
#include "boot/services/setup_services.h"
#include "engine/database/setup_database.h"
#include "engine/defaults.h"
#include "engine/engine_lifetime.h"
#include "engine/exit_actions.h"
#include "engine/hii_strings.h"
#include "engine/hooks.h"
#include "platform/hardware.h"
#include "platform/modules/boot_notifications.h"
#include "platform/modules/legacy_region.h"
#include "platform/modules/tpm_info.h"
#include "platform/uefi/configuration_tables.h"
#include "string_ids.h"
#include "tests/host/boot/boot_manager_test.h"

namespace {

using PostHooksTest = FirmwareTest;

TEST_F(PostHooksTest, TheSystemsRequestForSetupIsTakenEvenWhenSupportCannotBeAnnounced) {
    const VariableId indications{u"OsIndications", kGlobalVariableGuid};
    HandleOsIndications();
    EXPECT_EQ(ReadVariableAs<UINT64>(indications), 0u);
    EXPECT_EQ(ReadStoredBootFlow(), BOOT_FLOW_NORMAL);

    machine.nvram.Set(indications, BytesOf(UINT64{5}));
    machine.nvram.refuse = [](const VariableName& variable) { return variable.Name == u"OsIndicationsSupported"; };
    HandleOsIndications();
    EXPECT_EQ(ReadVariableAs<UINT64>(indications), 4u);
    EXPECT_EQ(ReadStoredBootFlow(), BOOT_FLOW_ENTER_SETUP);
}

TEST_F(PostHooksTest, ConsoleInputIsAnnouncedOnceItIsThere) {
    int announced = 0;
    const Event listener = Event::InGroup(kConInReadyEventGroupGuid, [&announced] { ++announced; });
    EFI_SIMPLE_TEXT_INPUT_PROTOCOL* keyboard = std::exchange(gST->ConIn, nullptr);
    SignalConInReady();
    InstallProtocol(keyboard);
    EXPECT_EQ(announced, 0);
    gST->ConIn = keyboard;
    InstallProtocol(keyboard);
    InstallProtocol(keyboard);
    EXPECT_EQ(announced, 1);
}

TEST_F(PostHooksTest, APendingResetIsCarriedOut) {
    PENDING_RESET_PROTOCOL request{0, EfiResetWarm};
    InstallProtocol(&request);
    ProcessPendingResetRequest();
    request.Pending = 1;
    machine.processor.Start(ProcessPendingResetRequest);
    machine.processor.RunToEnd();
    EXPECT_EQ(machine.processor.reset, EfiResetWarm);
    EXPECT_EQ(request.Pending, 0);
}

TEST_F(PostHooksTest, TheRsdpIsCopiedAtItsRealLengthAndWipedForALegacyBoot) {
    static constexpr UINT64 kCopy = 0xF0000;
    static std::vector<UINTN> sizes;
    sizes.clear();
    LEGACY_REGION_PLACEMENT_PROTOCOL region{.Insert = [](const void*, UINTN, UINTN size, LEGACY_REGION_RANGE* placed)
                                                          EFIAPI {
                                                              *placed = {kCopy, sizes.emplace_back(size)};
                                                              return EFI_SUCCESS;
                                                          }};
    Bytes acpi1_rsdp(20);
    gBS->InstallConfigurationTable(&kAcpi1TableGuid, acpi1_rsdp.data());
    EXPECT_EQ(CopyLegacyFSegmentTables(), EFI_NOT_FOUND);
    InstallProtocol(&region);
    EXPECT_EQ(CopyLegacyFSegmentTables(), EFI_SUCCESS);
    machine.nvram.Set({u"Exitflag", LEGACY_REGION_PLACEMENT_PROTOCOL::kGuid}, {1});
    CopyLegacyFSegmentTables();
    EXPECT_THAT(sizes, ElementsAre(20, 5));

    Bytes setup(kSetupVariableSize);
    setup[kSetupCsmMode] = CSM_MODE_ENABLED;
    setup[kSetupPublishRsdp] = 1;
    machine.nvram.Set(kSetupVariable, setup);
    const auto msrs = machine.hardware.msrs = {{0xC0010010, 1}, {0x26C, 2}, {0x26D, 3}, {0x26E, 4}, {0x26F, 5}};
    WriteMmio<UINT32>(kCopy + 18, 0xAABBCCDD);
    ClearLegacyRsdpCopy();
    EXPECT_EQ(ReadMmio<UINT32>(kCopy + 18), 0xAABB0000);
    EXPECT_EQ(machine.hardware.msrs, msrs);

    UpdateRsdpAddrVariable();
    EXPECT_EQ(ReadVariableAs<UINT8*>({u"RsdpAddr", kSetupGuid}), acpi1_rsdp.data());
}

class SetupHooksTest : public BootManagerTest {
protected:
    static std::span<UINT8> CachedSetup() { return gVariableCache[VARIABLE_INDEX_SETUP]; }
};

TEST_F(SetupHooksTest, SavingDerivesTheCsmModeFromSecureBoot) {
    InstallSetupServices();
    const auto mode_saved = [](UINT8 choice, UINT8 secure_boot) {
        InitCsmPolicy();
        CachedSetup()[kSetupCsmChoice] = choice;
        CachedSetup()[kSetupCsmBootDevices + 1] = 9;
        FindCachedVariable(u"SecureBootSetup", kBoardFormSetGuid)[0] = secure_boot;
        EXPECT_EQ(SaveAllVariables(), EFI_SUCCESS);
        EXPECT_EQ(ReadStoredSetupByte(kSetupCsmBootDevices + 1), choice == CSM_MODE_AUTO ? 5 : 9);
        return ReadStoredSetupByte(kSetupCsmMode);
    };
    machine.nvram.Set(kDefaultBootOrderVariable, {1, 0});
    EXPECT_EQ(mode_saved(CSM_MODE_ENABLED, 1), CSM_MODE_ENABLED);
    EXPECT_EQ(mode_saved(CSM_MODE_AUTO, 0), CSM_MODE_ENABLED);
    EXPECT_EQ(mode_saved(CSM_MODE_AUTO, 1), CSM_MODE_DISABLED);
    EXPECT_TRUE(machine.nvram.Get(kDefaultBootOrderVariable));

    machine.nvram.Set({u"ForceCsmEnable", kSetupGuid}, {1});
    EXPECT_EQ(mode_saved(CSM_MODE_AUTO, 1), CSM_MODE_ENABLED);
    EXPECT_FALSE(machine.nvram.Get(kDefaultBootOrderVariable));
    EXPECT_EQ(ReadVariableAs<UINT32>({u"SetUpdateCountVar", Guid("81C76078-BFDE-4368-9790-570914C01A65")}), 4u);
}

TEST_F(SetupHooksTest, TheTpmPageShowsTheDeviceAfterDefaultsAreLoaded) {
    TPM_INFO_PROTOCOL tpm{.Enable = 7, .DeviceVersion = 9, .SupportedPcrBanks = 0x1A};
    machine.handles.RemoveAll(TPM_INFO_PROTOCOL::kGuid);
    InstallProtocol(&tpm);
    machine.nvram.Set(kPcrBitmapVariable, {0x13, 0, 0, 0});
    Bytes stored(kSetupVariableSize);
    stored[kSetupTpmProbeEnabled] = 1;
    machine.nvram.Set(kSetupVariable, stored);
    WriteMmio<UINT8>(0xFED40000, 0xFF);

    // Until setup has offered its services the page's values are the defaults.
    LoadDefaults(gStdDefaults);
    EXPECT_NE(CachedSetup()[43], 7);

    InstallSetupServices();
    LoadDefaults(gStdDefaults);
    EXPECT_EQ(CachedSetup()[43], 7);
    EXPECT_EQ(CachedSetup()[54], 9);
    EXPECT_EQ(CachedSetup()[kSetupTpmAbsent], 1) << "support is on by default and no TPM answers";
    EXPECT_THAT(CachedSetup().subspan(kSetupActivePcrBanks, 10), ElementsAre(1, 2, 0, 0, 0x10, 0, 2, 0, 8, 1));
}

TEST_F(SetupHooksTest, SomeProcessorSettingsEndSetupWithAPowerCycle) {
    ASSERT_TRUE(IsAm4Processor(CPU_SIGNATURE_800F00));
    const std::span<UINT8> settings = FindCachedVariable(u"AmdSetup", Guid("3A997502-647A-4C82-998E-52EF9486A247"));
    const auto reset_after_changing = [&](UINT8 from, UINT8 to) {
        settings[151] = from;
        SaveAmdSetupCopyCpu800F00();
        SaveAmdSetupCopyCpu810F00();
        settings[151] = to;
        settings[143] ^= 1;
        EXPECT_EQ(SaveAllVariables(), EFI_SUCCESS);
        machine.processor.Start([] { InvokeHook(HOOK_BEFORE_RESET); });
        machine.processor.RunToEnd();
        return machine.processor.reset;
    };
    EXPECT_EQ(reset_after_changing(1, 0), std::nullopt);
    EXPECT_EQ(reset_after_changing(0, 1), static_cast<EFI_RESET_TYPE>(0x80));
}

TEST_F(SetupHooksTest, TheMainPagesHangUnderTheRootAndTheInternalOnesAreHidden) {
    ApplyPageVisibilityRules();
    EXPECT_EQ(gPageList[*FindPageByFormSetGuid(kBoardFormSetGuid, 0x2713)].ParentPageId, 0);
    EXPECT_FALSE(gPageList[*FindPageByFormSetGuid(kBoardFormSetGuid, 0x2713)].Has(kPageHidden));
    EXPECT_TRUE(gPageList[*FindPageByFormSetGuid(kBoardFormSetGuid, 0x2711)].Has(kPageHidden));
    EXPECT_TRUE(gPageList[*FindPageByFormSetGuid(kBoardFormSetGuid, 0x271D)].Has(kPageHidden));
    EXPECT_FALSE(gPageList[*FindPageByFormSetGuid(kBoardFormSetGuid, 0x2721)].Has(kPageHidden));
}

TEST_F(SetupHooksTest, OtherModulesReachTheCacheUntilItIsReleased) {
    InstallSetupServices();
    InstallSetupServices();
    EXPECT_EQ(machine.handles.CountInstalls(kSetupServicesReadyGuid), 2u);
    const auto& services = *LocateProtocol<SETUP_SERVICES_PROTOCOL>();

    void* data = nullptr;
    UINTN size = 0;
    EXPECT_EQ(services.FindCachedVariable(u"setup", &kSetupGuid, &data, &size), EFI_NOT_FOUND);
    ASSERT_EQ(services.FindCachedVariable(u"Setup", &kSetupGuid, &data, &size), EFI_SUCCESS);
    EXPECT_EQ(size, kSetupVariableSize);
    SETUP_VARIABLE_TABLES tables{};
    services.GetVariableTables(&tables);
    EXPECT_EQ(tables.Values[VARIABLE_INDEX_SETUP].Data, data);
    static_cast<UINT8*>(data)[kSetupPublishRsdp] = 1;
    EXPECT_EQ(services.WriteVariableByIndex(VARIABLE_INDEX_SETUP, data, size), EFI_SUCCESS);
    const PoolPtr<UINT8> stored(static_cast<UINT8*>(services.ReadVariableByIndex(VARIABLE_INDEX_SETUP, &size)));
    EXPECT_EQ(stored.get()[kSetupPublishRsdp], 1);
    EXPECT_EQ(services.LoadStandardDefaults(), EFI_SUCCESS);
    EXPECT_EQ(CachedSetup()[kSetupPublishRsdp], 0);

    const MSGBOX_REQUEST request{.TitleId = kStrWarning, .HiiHandle = gEngineHiiHandle, .MessageId = kStrEnterSetup};
    EXPECT_EQ(services.MessageBox(&request, MSGBOX_TYPE_OK), kFirstButton);
    EXPECT_THAT(message_boxes, ElementsAre(u"WARNING: Enter Setup"));

    // A variable without a value is there all the same.
    const VARIABLE_INFO& deletion = gVariableList[VARIABLE_INDEX_DELETE_BOOT_OPTION];
    ASSERT_EQ(ReplaceCachedVariable(VARIABLE_INDEX_DELETE_BOOT_OPTION, {}), EFI_SUCCESS);
    EXPECT_EQ(services.FindCachedVariable(deletion.Name, &deletion.Guid, &data, &size), EFI_SUCCESS);
    EXPECT_EQ(size, 0u);

    ReleaseSetupEngine(EFI_SUCCESS);
    EXPECT_EQ(services.FindCachedVariable(u"Setup", &kSetupGuid, &data, &size), EFI_NOT_FOUND);
}

}  // namespace
