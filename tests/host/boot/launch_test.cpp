#include "boot/launch/launch.h"

#include "boot/menu/boot_now.h"
#include "boot/menu/boot_popup.h"
#include "boot/menu/special_control_action.h"
#include "engine/database/setup_database.h"
#include "engine/engine_state.h"
#include "engine/exit_actions.h"
#include "engine/forms/conditions.h"
#include "engine/forms/question.h"
#include "platform/modules/boot_notifications.h"
#include "platform/print.h"
#include "platform/uefi/usb_io.h"
#include "tests/host/boot/boot_manager_test.h"
#include "tests/support/test_formset.h"

namespace {

constexpr VariableId kBootCurrent{u"BootCurrent", kGlobalVariableGuid};
constexpr UINT32 kLoadError = 0x03051002;
constexpr UINT32 kImageError = 0x03051003;

class LaunchTest : public BootManagerTest {
protected:
    Bytes Program(std::string name, EFI_STATUS verdict = EFI_SUCCESS) {
        return machine.images.Define(
            [this, name](EFI_HANDLE) {
                log.push_back(name);
                return EFI_SUCCESS;
            },
            verdict);
    }

    void Watch(const EFI_GUID& guid, const char* name) {
        watchers.push_back(Event::OnProtocol(guid, [this, name] { log.push_back(name); }));
    }

    void AddFailingOptions(UINT16 count) {
        for (UINT16 number = 0; number < count; ++number) {
            AddBootOption(number, Format(u"Entry %d with a rather long name", number), FailingLoader);
        }
        LoadOptions();
        ASSERT_EQ(BuildBootNowList(), EFI_SUCCESS);
        gPostState = POST_STATE_BOOT_MANAGER;
    }

    // Entry 0 of the board's first link whose condition variable passes the test.
    static CONTROL_INFO SpecialLink(bool (*wanted)(const CONDITION_VARIABLE&)) {
        for (const PAGE_INFO& page : gPageList) {
            for (const CONTROL_INFO* control : page.Controls) {
                const CONDITION_VARIABLE* variable = FindConditionTestOpcode(*control).Variable;
                if (variable && wanted(*variable) && control->Type == CONTROL_TYPE_SUBMENU) {
                    CONTROL_INFO entry = *control;
                    SetConditionTestValue(entry, 0);
                    return entry;
                }
            }
        }
        ADD_FAILURE() << "no such link";
        return {};
    }

    std::vector<std::string> log;
    std::vector<Event> watchers;
};

TEST_F(LaunchTest, TheImageRunsBetweenTheSignalsWithItsOptionsAtApplicationLevel) {
    FakeFileSystem& drive = machine.AddSataDrive();
    drive.AddFile(u"\\os.efi", machine.images.Define([this](EFI_HANDLE image) {
        const auto* loaded = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(image);
        EXPECT_THAT(ByteSpan(static_cast<UINT8*>(loaded->LoadOptions), loaded->LoadOptionsSize), ElementsAre(7, 8));
        EXPECT_THAT(Stored(kBootCurrent), ElementsAre(1));
        EXPECT_EQ(machine.events.tpl(), TPL_APPLICATION);
        EXPECT_EQ(gPostState, POST_STATE_BOOTING);
        log.push_back("image");
        return EFI_ABORTED;
    }));
    SetOption(1, {.DevicePath = DevicePath::OfHandle(drive.handle)->AppendFile(u"\\os.efi"), .LoadOptions = {7, 8}});
    LoadOptions();
    watchers.push_back(Event::InGroup(kReadyToBootEventGroup, [this] { log.push_back("ready"); }));
    Watch(kBeforeImageStartGuid, "before");
    Watch(kAfterBootReturnedGuid, "after");
    gPostState = POST_STATE_BOOT_MENU;

    EXPECT_EQ(BootOptionByNumber(1), EFI_ABORTED);
    EXPECT_THAT(log, ElementsAre("ready", "before", "image", "after"));
    EXPECT_THAT(machine.status_codes.progress, testing::Contains(0x03051001));
    EXPECT_THAT(machine.status_codes.errors, ElementsAre(kImageError));
    EXPECT_FALSE(machine.nvram.Get(kBootCurrent));
    EXPECT_EQ(gPostState, POST_STATE_BOOT_MENU);

    const ScopedTpl raised(TPL_CALLBACK);
    BootOptionByNumber(1);
    EXPECT_EQ(machine.events.tpl(), TPL_CALLBACK);
}

TEST_F(LaunchTest, ShortAndBarePathsFindTheirFile) {
    const DevicePath partition = PciPath({{.Device = 4}}).AppendRecord(Partition(2, 0xAA));
    FakeFileSystem& volume = machine.AddFileSystem(partition);
    const FakeBlockIo block_io(volume.handle, true);
    volume.AddFile(u"\\os.efi", Program("os"));
    volume.AddFile(kRemovableMediaFile, Program("removable"));
    const auto launch = [](const DevicePath& path) { return LaunchBootOption(path, {}, true); };

    EXPECT_EQ(launch(DevicePath().AppendRecord(Partition(2, 0xAA)).AppendFile(u"\\os.efi")), EFI_SUCCESS);
    EXPECT_EQ(launch(DevicePath().AppendRecord(Partition(2, 0xAA))), EFI_SUCCESS);
    EXPECT_EQ(launch(partition), EFI_SUCCESS);
    EXPECT_EQ(launch(DevicePath().AppendRecord(Partition(2, 0xBB)).AppendFile(u"\\os.efi")), EFI_NOT_FOUND);
    EXPECT_EQ(launch(DevicePath(partition).AppendFile(u"\\missing.efi")), EFI_NOT_FOUND);
    EXPECT_THAT(log, ElementsAre("os", "removable", "removable"));
    // Only the missing file was a failed load; the missing partition left nothing to load.
    EXPECT_THAT(machine.status_codes.errors, ElementsAre(kLoadError));
}

TEST_F(LaunchTest, UsbOptionsFindTheirStickByClassOrSerialNumber) {
    static UINT8 serial_index = 3;
    EFI_USB_IO_PROTOCOL usb{
        .UsbGetDeviceDescriptor =
            [](EFI_USB_IO_PROTOCOL*, EFI_USB_DEVICE_DESCRIPTOR* device) EFIAPI {
                *device = {.DeviceClass = 8, .IdVendor = 0x1234, .IdProduct = 0x5678, .StrSerialNumber = serial_index};
                return EFI_SUCCESS;
            },
        // A stack may answer for any index, even for 0, which stands for no string.
        .UsbGetStringDescriptor =
            [](EFI_USB_IO_PROTOCOL*, UINT16, UINT8, CHAR16** text) EFIAPI {
                *text = AllocatePoolString(u"S1");
                return EFI_SUCCESS;
            },
        .UsbGetSupportedLanguages =
            [](EFI_USB_IO_PROTOCOL*, UINT16** languages, UINT16* size) EFIAPI {
                static UINT16 english = 0x409;
                *languages = &english;
                *size = sizeof(english);
                return EFI_SUCCESS;
            },
    };
    FakeFileSystem& stick = machine.AddUsbDrive();
    stick.AddFile(kRemovableMediaFile, Program("stick"));
    const EFI_HANDLE device = machine.handles.Install(EFI_USB_IO_PROTOCOL::kGuid, &usb);
    machine.handles.Install(EFI_DISK_IO_PROTOCOL::kGuid, nullptr, device);
    machine.handles.opens = {{device, {.ControllerHandle = device}}, {device, {.ControllerHandle = stick.handle}}};
    const auto by_serial = [](std::u16string_view serial) {
        ByteWriter node;
        node.U16(0).U16(0x1234).U16(0x5678).Append(ContentBytes(serial));
        return LaunchBootOption(DevicePath().AppendNode(MESSAGING_DEVICE_PATH, MSG_USB_WWID_DP, node.bytes()), {},
                                false);
    };
    const auto by_class = [](UINT8 device_class) {
        const USB_CLASS_DEVICE_PATH node{.VendorId = 0xFFFF, .ProductId = 0x5678, .DeviceClass = device_class};
        return LaunchBootOption(DevicePath().AppendRecord(node), {}, false);
    };

    EXPECT_EQ(by_serial(u"S1"), EFI_SUCCESS);
    EXPECT_EQ(by_serial(u"S2"), EFI_NOT_FOUND);
    EXPECT_EQ(by_serial(u""), EFI_NOT_FOUND);
    EXPECT_EQ(by_class(8), EFI_SUCCESS);
    EXPECT_EQ(by_class(0xFF), EFI_SUCCESS);
    EXPECT_EQ(by_class(3), EFI_NOT_FOUND);
    EXPECT_EQ(machine.images.idle_images(), 0u) << "trial loads are undone";

    serial_index = 0;
    EXPECT_EQ(by_serial(u""), EFI_SUCCESS) << "a stick without a serial number";
    EXPECT_EQ(by_serial(u"S1"), EFI_NOT_FOUND);
    serial_index = 3;
}

TEST_F(LaunchTest, AnUnsignedImageIsReportedAndUnloaded) {
    FakeFileSystem& drive = machine.AddSataDrive();
    drive.AddFile(u"\\os.efi", Program("os", EFI_SECURITY_VIOLATION));
    const DevicePath path = DevicePath::OfHandle(drive.handle)->AppendFile(u"\\os.efi");
    machine.processor.Start([&] { LaunchBootOption(path, {}, true); });
    ASSERT_TRUE(machine.processor.RunUntil([this] { return machine.console.Shows(u"Secure Boot Violation"); }));
    machine.keyboard.Type({kEnter});
    ASSERT_TRUE(machine.processor.RunToEnd());

    EXPECT_THAT(log, IsEmpty());
    EXPECT_THAT(machine.status_codes.errors, ElementsAre(kLoadError));
    EXPECT_EQ(machine.images.idle_images(), 0u);
}

TEST_F(LaunchTest, NothingStartsWithoutTheReadyToBootEvent) {
    AddFailingOptions(1);
    machine.events.exhausted = true;
    EXPECT_EQ(BootOptionByNumber(0), EFI_OUT_OF_RESOURCES);
    EXPECT_THAT(booted, IsEmpty());
    // The launch had already begun, so the state it set is not taken back.
    EXPECT_EQ(gPostState, POST_STATE_BOOTING);
}

TEST_F(LaunchTest, AnExternalBootIsLeftToItsModule) {
    AddFailingOptions(1);
    Watch(kBeforeImageStartGuid, "before");
    Watch(kAfterBootReturnedGuid, "after");
    gBootFlow = BOOT_FLOW_EXTERNAL_BOOT;
    EXPECT_EQ(BootOptionByNumber(0), EFI_UNSUPPORTED);
    EXPECT_THAT(log, ElementsAre("before", "after"));

    EXTERNAL_BOOT_PROTOCOL external{[]() EFIAPI { return EFI_NO_MEDIA; }};
    InstallProtocol(&external);
    EXPECT_EQ(BootOptionByNumber(0), EFI_NO_MEDIA);
    EXPECT_THAT(booted, IsEmpty());
}

TEST_F(LaunchTest, TheChosenEntryBootsFirstAndThenAllOthers) {
    AddFailingOptions(4);
    machine.keyboard.Type({SCAN_DOWN, SCAN_DOWN, SCAN_DOWN, kEnter});
    ShowBbsMenuPopup();
    MarkBbsPopupAndBoot();
    EXPECT_THAT(booted, ElementsAre(3, 0, 1, 2));
    EXPECT_EQ(BootNowByIndex(4), EFI_OUT_OF_RESOURCES);
}

TEST_F(LaunchTest, EnterSetupInTheBootMenuBootsNothing) {
    AddFailingOptions(1);
    machine.keyboard.Type({SCAN_DOWN, kEnter});
    ShowBbsMenuPopup();
    BootFromBootNowList();
    EXPECT_TRUE(gEnterSetup);
    EXPECT_THAT(booted, IsEmpty());
}

TEST_F(LaunchTest, EntriesCanBeNamedInTheEditedOrder) {
    AddFailingOptions(3);
    SetSlot(VARIABLE_INDEX_BOOT_ORDER, 0, gBootDisabledNumber);
    EXPECT_EQ(GetBootNowName(0, BootNowOrder::kBootOrder), gBootOptions[1].Name);
    EXPECT_EQ(GetBootNowName(2, BootNowOrder::kBootOrder), gBootOptions[0].Name);
    EXPECT_EQ(GetBootNowName(3, BootNowOrder::kBootOrder), std::nullopt);
    EXPECT_TRUE(IsBootNowEntryDisabled(2, BootNowOrder::kBootOrder, DisabledTest::kCachedOrder));
    EXPECT_FALSE(IsBootNowEntryDisabled(2, BootNowOrder::kBootOrder, DisabledTest::kAttributes));
}

TEST_F(LaunchTest, ThePlainMenuScrollsAndShortensOnlyWhatItShows) {
    AddFailingOptions(12);
    machine.processor.Start(ShowBbsMenu);
    for (int step = 0; step < 8; ++step) {
        machine.keyboard.Type({SCAN_DOWN});
    }
    ASSERT_TRUE(machine.processor.RunUntil([this] { return machine.console.At(50, 10).character == u'▲'; }));
    EXPECT_EQ(machine.console.TextAt(17, 9, 35), u"├" + std::u16string(33, u'─') + u"┤");
    EXPECT_EQ(machine.console.TextAt(17, 17, 35), u"│  Entry 8 with a rather lon...  ▼│");
    EXPECT_EQ(machine.console.At(20, 17).attribute, EFI_WHITE);
    machine.keyboard.Type({SCAN_UP, kEnter});
    ASSERT_TRUE(machine.processor.RunToEnd());
    EXPECT_EQ(gBootNowChoice, 7);
    EXPECT_EQ(gBootOptions[8].Name, u"Entry 8 with a rather long name");
}

// Cut by its characters, a name of wide ones would run through the box's border.
TEST_F(LaunchTest, AWideNameInThePlainMenuStaysInsideItsBox) {
    AddBootOption(0, std::u16string(28, u'启'), FailingLoader);
    LoadOptions();
    ASSERT_EQ(BuildBootNowList(), EFI_SUCCESS);
    machine.processor.Start(ShowBbsMenu);
    ASSERT_TRUE(machine.processor.RunUntil([this] { return machine.console.Shows(u"BBS MENU"); }));
    EXPECT_EQ(machine.console.At(51, 10).character, u'│');
    EXPECT_EQ(machine.console.TextAt(20, 10, 27), std::u16string(12, u'启') + u"...");
    machine.keyboard.Type({kEnter});
    ASSERT_TRUE(machine.processor.RunToEnd());
}

TEST_F(LaunchTest, TheShellLinkTriesItsFileThenEachPathOnEachVolume) {
    CONTROL_INFO link =
        SpecialLink([](const CONDITION_VARIABLE& variable) { return variable.Has(kSpecialLaunchPaths); });
    machine.AddUsbDrive();
    FakeFileSystem& second = machine.AddUsbDrive();
    machine.processor.Start([&] { EXPECT_FALSE(RunSpecialControlAction(link).CarriedOut); });
    ASSERT_TRUE(machine.processor.RunUntil([this] { return machine.console.Shows(u"WARNING"); }));
    machine.keyboard.Type({kEnter});
    ASSERT_TRUE(machine.processor.RunToEnd());

    second.AddFile(u"\\EFI\\BOOT\\Shell.efi", Program("path"));
    EXPECT_TRUE(RunSpecialControlAction(link).CarriedOut);
    machine.volume.SetFile(kFirmwareShellFileGuid, Program("file"), EFI_SECTION_PE32);
    EXPECT_TRUE(RunSpecialControlAction(link).CarriedOut);
    EXPECT_THAT(log, ElementsAre("path", "file"));
    EXPECT_THAT(machine.status_codes.errors, IsEmpty());
}

TEST_F(LaunchTest, BootOverrideWaitsForAPendingReset) {
    AddFailingOptions(1);
    CONTROL_INFO link =
        SpecialLink([](const CONDITION_VARIABLE& variable) { return variable.Kind == SpecialKind::kBootOptions; });
    EXPECT_TRUE(RunSpecialControlAction(link).ConsoleUsed);

    gResetOnExit = true;
    machine.keyboard.Type({kEnter});
    EXPECT_EQ(RunSpecialControlAction(link).ExitRequest, true);
    EXPECT_THAT(booted, ElementsAre(0));
}

// The driver behind a formset entry learns the entry as the question and, as the value, where the list's record lies.
TEST_F(LaunchTest, AFormSetEntryHandsItsDriverTheListsRecord) {
    CONTROL_INFO link =
        SpecialLink([](const CONDITION_VARIABLE& variable) { return variable.Kind == SpecialKind::kFormSetList; });
    TestFormSet driver;
    driver.Publish(ifr::Form(1, {}));
    link.HiiHandle = driver.handle;
    std::vector<std::pair<EFI_QUESTION_ID, UINT64>> calls;
    driver.on_callback = [&](const TestFormSet::Call& call) {
        calls.emplace_back(call.question, call.value->u64);
        return EFI_SUCCESS;
    };
    EXPECT_FALSE(RunSpecialControlAction(link).CarriedOut);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, 0);
    const auto* record = reinterpret_cast<const UINT8*>(calls[0].second);
    EXPECT_EQ(record, reinterpret_cast<const UINT8*>(FindConditionTestOpcode(link).Variable));
    EXPECT_EQ(Load<UINT32>(ByteSpan(record, 104), 100), UINT32{3});
    EXPECT_EQ(driver.actions, std::vector<EFI_BROWSER_ACTION>{EFI_BROWSER_ACTION_CHANGED});
}

}  // namespace
