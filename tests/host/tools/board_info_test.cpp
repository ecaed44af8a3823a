#include "tools/board/board_info.h"

#include <algorithm>

#include "boot/processor/cpu_type.h"
#include "boot/services/setup_services.h"
#include "engine/exit_actions.h"
#include "platform/color_escape.h"
#include "platform/modules/board_gpio.h"
#include "platform/modules/board_sensors.h"
#include "platform/modules/oc_settings.h"
#include "platform/modules/platform_register.h"
#include "platform/print.h"
#include "platform/setup_bytes.h"
#include "platform/uefi/ata.h"
#include "platform/uefi/disk.h"
#include "platform/uefi/pci_root_bridge.h"
#include "tests/support/driver_test.h"
#include "tools/board/dram_timings.h"
#include "tools/board/oc_mode.h"
#include "tools/board/storage_texts.h"
#include "tools/fans/fan_profiles.h"
#include "tools/gpu/graphics_slots.h"

namespace {

const std::u16string kAlarm = u"\x1b[;42;m";

INT32 gReading;

INT32 EFIAPI ReadAnySensor(UINT16) {
    return gReading;
}

class BoardInfo : public DriverTest {
protected:
    template <typename Protocol>
    void Replace(const Protocol& protocol) {
        machine.handles.RemoveAll(Protocol::kGuid);
        InstallProtocol(&protocol);
    }
};

TEST_F(BoardInfo, ReadingsTurnIntoAlarmsExactlyAtTheirLimits) {
    LoadSetup();
    static constexpr HWM_SENSOR_PROTOCOL kMonitor{ReadAnySensor, ReadAnySensor, ReadAnySensor};
    Replace(kMonitor);
    (*FindCachedFanSettings())[0].LowerSpeedLimit = 5;
    (*FindCachedFanSettings())[1].LowerSpeedLimit = 0;
    (*FindCachedFanSettings())[4].LowerSpeedLimit = 9;  // The pump's header has no limit of its own.
    const auto fan = [](int row) { return static_cast<BOARD_INFO_ID>(BOARD_INFO_FIRST_FAN + row); };
    const std::tuple<BOARD_INFO_ID, INT32, std::u16string> cases[] = {
        {BOARD_INFO_CPU_TEMPERATURE, 849, u"84°C"},
        {BOARD_INFO_CPU_TEMPERATURE, 850, kAlarm + u"85°C"},
        {BOARD_INFO_BOARD_TEMPERATURE, -59, u"-5°C"},
        {BOARD_INFO_CORE_VOLTAGE, 1630, u"1.630 V"},
        {BOARD_INFO_CORE_VOLTAGE, 1631, kAlarm + u"1.631 V"},
        {BOARD_INFO_3V3, 2969, kAlarm + u"2.969 V"},
        {BOARD_INFO_12V, 12005, u"12.005 V"},
        {fan(0), 600, kAlarm + u"600 RPM"},
        {fan(5), 600, kAlarm + u"600 RPM"},
        {fan(0), 601, u"601 RPM"},
        {fan(1), 50, u"50 RPM"},
        {fan(4), 600, u"600 RPM"},
        {fan(0), 0, u"\x1b[;37;mN/A"},
        {fan(16), 1000, u"24 L/M"},
    };
    for (const auto& [id, reading, text] : cases) {
        gReading = reading;
        EXPECT_EQ(GetBoardInfoText(id), text) << id;
    }
    EXPECT_FALSE(GetBoardInfoText(fan(18)));
}

INT32 EFIAPI ReadSensorNumber(UINT16 sensor) {
    return sensor;
}

TEST_F(BoardInfo, EachFanReadsItsOwnTachometer) {
    LoadSetup();
    static constexpr HWM_SENSOR_PROTOCOL kMonitor{ReadSensorNumber, ReadSensorNumber, ReadSensorNumber};
    Replace(kMonitor);
    for (int row = 0; row < 16; ++row) {
        EXPECT_EQ(GetBoardInfoText(static_cast<BOARD_INFO_ID>(BOARD_INFO_FIRST_FAN + row)),
                  Format(u"%d RPM", 830 + row));
        EXPECT_EQ(GetBoardValue(static_cast<BOARD_VALUE_ID>(BOARD_VALUE_FIRST_FAN + row)), 830u + row);
    }
    EXPECT_EQ(GetBoardInfoText(static_cast<BOARD_INFO_ID>(32)), u"20 L/M");  // 846 pulses
    EXPECT_EQ(GetBoardInfoText(static_cast<BOARD_INFO_ID>(33)), u"20 L/M");
    EXPECT_EQ(GetBoardValue(static_cast<BOARD_VALUE_ID>(32)), 0u);
}

TEST_F(BoardInfo, ShowsTheProcessorAndMemoryAndSurvivesMissingModules) {
    LoadSetup();
    static constexpr CPU_CLOCK_INFO_PROTOCOL kClocks{3605, 1000000, 3605, 2666, 16384};
    Replace(kClocks);
    EXPECT_EQ(GetBoardInfoText(BOARD_INFO_CORE_RATIO), u"36.05 x");
    EXPECT_EQ(GetBoardInfoText(BOARD_INFO_CPU_FREQUENCY), u"3605 MHz");
    EXPECT_EQ(GetBoardInfoText(BOARD_INFO_MEMORY), u"16384 MB (DDR4 2666MHz)");
    EXPECT_EQ(GetDimmInfoText(1), u"\x1b[;37;mDIMM_A2: \x1b[;45;mHalden 8192MB 2666MHz");
    EXPECT_FALSE(GetDimmInfoText(4));
    // The module's status is not read: its record names the processor.
    static constexpr CPU_NAME_RECORD kRecord{.Name = "Eight-Core Processor 3.6 GHz"};
    static constexpr CPU_NAME_PROTOCOL kNames{[](const CPU_NAME_PROTOCOL*, UINTN, const CPU_NAME_RECORD** record)
                                                  EFIAPI {
                                                      *record = &kRecord;
                                                      return EFI_UNSUPPORTED;
                                                  }};
    Replace(kNames);
    EXPECT_EQ(GetBoardInfoText(BOARD_INFO_CPU_NAME), u"Eight-Core Processor 3.6 GHz");

    for (const EFI_GUID& guid : {CPU_NAME_PROTOCOL::kGuid, DIMM_INFO_PROTOCOL::kGuid, HWM_SENSOR_PROTOCOL::kGuid}) {
        machine.handles.RemoveAll(guid);
    }
    EXPECT_EQ(GetBoardInfoText(BOARD_INFO_CPU_NAME), u" ");
    EXPECT_EQ(GetBoardInfoText(BOARD_INFO_CORE_VOLTAGE), u"0.000 V");
    EXPECT_EQ(StripColorEscapes(*GetDimmInfoText(1)), u"DIMM_A2: N/A");
}

TEST_F(BoardInfo, TuningModeFollowsItsSwitches) {
    LoadSetup();
    const std::span<UINT8> switches = FindCachedVariable(kOcSettingsVariable.Name, kOcSettingsVariable.Guid);
    SetOcMode(GetOcMode().Mode);
    EXPECT_FALSE(gResetOnExit);

    SetOcMode(OC_MODE_OPTIMAL);
    SyncOcModeWithOcSettings();
    EXPECT_EQ(GetOcMode().Mode, OC_MODE_OPTIMAL);
    EXPECT_EQ(switches[kOcOptimal], 1);
    EXPECT_TRUE(gResetOnExit);

    switches[kOcOptimal] = 0;
    SyncOcModeWithOcSettings();
    EXPECT_EQ(GetOcMode().Mode, OC_MODE_CUSTOMIZED);
}

TEST_F(BoardInfo, ListsDrivesByConnectorUnlessTheControllerIsInRaidMode) {
    LoadSetup();
    static UINT8 sub_class;
    static constexpr EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL kRoot{
        .Pci = {[](EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL*, EFI_PCI_IO_PROTOCOL_WIDTH, UINT64, UINTN, void* data) EFIAPI {
            *static_cast<UINT8*>(data) = sub_class;
            return EFI_SUCCESS;
        }}};
    Replace(kRoot);
    const auto list = [](UINT8 mode) {
        sub_class = mode;
        BuildStorageInfoTexts();
        std::vector<std::u16string> texts;
        for (UINT8 connector = 0; const auto text = GetStorageInfoText(connector); ++connector) {
            texts.push_back(StripColorEscapes(*text));
        }
        return texts;
    };
    EXPECT_EQ(list(6),
              (std::vector<std::u16string>{u"SATA6G_1: Halden SSD 500 (500.1GB)", u"SATA6G_2: Norvik HD20 (2000.3GB)",
                                           u"SATA6G_3: Tessera SSD 250 (250.0GB)", u"SATA6G_4: Norvik DVD-RW ATAPI",
                                           u"SATA6G_5: N/A", u"SATA6G_6: N/A", u"M.2: N/A"}));
    EXPECT_EQ(list(4)[0], u"SATA6G_1: N/A");
    // In IDE mode the board answers with channels, each of two devices; channel 1's master is its second port.
    EXPECT_EQ(list(1), (std::vector<std::u16string>{
                           u"SATA6G_1: Halden SSD 500 (500.1GB)", u"SATA6G_2: Norvik HD20 (2000.3GB)", u"SATA6G_3: N/A",
                           u"SATA6G_4: N/A", u"SATA6G_5: N/A", u"SATA6G_6: N/A", u"M.2: N/A"}));

    // A drive that answers nothing to Identify is still on its connector.
    auto& first = *HandleProtocol<EFI_DISK_INFO_PROTOCOL>(LocateHandles(EFI_DISK_INFO_PROTOCOL::kGuid).front());
    const auto identify = std::exchange(first.Identify, [](EFI_DISK_INFO_PROTOCOL*, void* data, UINT32*) EFIAPI {
        std::memset(data, 0xA5, sizeof(ATA_IDENTIFY_DATA));
        return EFI_DEVICE_ERROR;
    });
    const std::vector<std::u16string> texts = list(6);
    EXPECT_EQ(std::ranges::count_if(texts, [](const std::u16string& text) { return text.ends_with(u":  (0.0GB)"); }),
              1);
    first.Identify = identify;
}

TEST_F(BoardInfo, ReadsTimingsAndVoltagesOfTheBoardsProcessor) {
    LoadSetup();
    EXPECT_EQ(QueryDramTimingItem(0x44D), kTimingItem);
    EXPECT_EQ(GetDramTimingText(0x44D, 1), u"   38");
    EXPECT_EQ(QueryDramTimingItem(0x392), kVoltageItem);
    EXPECT_EQ(GetDramTimingText(0x392, kVoltageItem), u"1.050V");
    EXPECT_FALSE(QueryDramTimingItem(0x449));
}

TEST_F(BoardInfo, ReadsTimingsOfTheOlderFamilyAndGivesUpOnASilentPhy) {
    static constexpr PLATFORM_REGISTER_PROTOCOL kRegisters{
        .ReadRegister = [](PLATFORM_REGISTER_PROTOCOL*, UINT16, UINT8* value) EFIAPI {
            *value = CPU_TYPE_FAMILY15_MODEL60;
            return EFI_SUCCESS;
        }};
    Replace(kRegisters);
    constexpr PciAddress kController{0, 0x18, 2};
    WritePciConfig<UINT32>(kController, 0x40, 1);
    WritePciConfig<UINT32>(kController, 0x2A0, 350 << 16 | 260);
    EXPECT_EQ(QueryDramTimingItem(0x453), kTimingItem);
    EXPECT_EQ(GetDramTimingText(0x453, 0), u"  260");
    EXPECT_EQ(GetDramTimingText(0x453, 1), u"  350");
    EXPECT_EQ(GetDramTimingText(0x475, 0), u"    1");
    EXPECT_EQ(GetDramTimingText(0x47B, 0), u"");
}

TEST_F(BoardInfo, FindsTheGraphicsCardInItsRecommendedSlot) {
    LoadSetup();
    const GPU_SLOT_TABLE& table = DetectGraphicsSlots();
    EXPECT_EQ(table.CardCount, 1u);
    EXPECT_EQ(table.Slots[0].State, GPU_SLOT_X1);
    EXPECT_EQ(table.Slots[1].State, GPU_SLOT_CARD);
    EXPECT_EQ(table.Slots[1].Card.value().LinkWidth, 16);
    EXPECT_EQ(table.Slots[1].Card->MaxLinkSpeed, 3);
    EXPECT_EQ(table.Slots[1].Card->LinkSpeed, 3);
    EXPECT_EQ(table.Slots[1].Card->VendorId, 0x1002);
    EXPECT_EQ(table.Slots[3].State, GPU_SLOT_EMPTY);
}

TEST_F(BoardInfo, MarksASingleCardInTheLastSlotEvenWhenItsCapabilitiesLoop) {
    LoadSetup();
    constexpr PciAddress kFirstBridge{0, 3, 1};
    constexpr PciAddress kLastBridge{4, 4, 0};
    WritePciConfig<UINT8>(kFirstBridge, kPciSecondaryBusOffset, 0xFF);
    WritePciConfig<UINT16>(kLastBridge, kPciSecondaryBusOffset, 0x0909);
    WritePciConfig<UINT16>(kLastBridge, ReadPciConfig<UINT8>(kLastBridge, kPciCapabilitiesOffset), 0x5801);
    constexpr UINT8 kLastSlotPresencePin = 0x84;
    WriteMmio<UINT32>(FchGpioRegister(kLastSlotPresencePin), 0);
    const GPU_SLOT_TABLE& table = DetectGraphicsSlots();
    EXPECT_EQ(table.Slots[1].State, GPU_SLOT_EMPTY);
    EXPECT_EQ(table.Slots[5].State, GPU_SLOT_MISPLACED_CARD);
    EXPECT_EQ(table.Slots[5].Card.value().LinkWidth, 0);
}

}  // namespace
