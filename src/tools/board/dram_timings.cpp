#include "tools/board/dram_timings.h"

#include <algorithm>
#include <array>

#include "boot/processor/cpu_info_ops.h"
#include "platform/hardware.h"
#include "platform/modules/board_sensors.h"
#include "platform/print.h"
#include "platform/state_reset.h"
#include "tools/board/board_info.h"

namespace {

struct DRAM_TIMING_ROW {
    EFI_STRING_ID Key;
    UINT32 Register;
    UINT32 Mask;
    UINT32 Shift;

    UINT32 FieldOf(UINT32 value) const { return value >> Shift & Mask; }
};

struct Resistance {
    UINT8 Code;
    const CHAR16* Ohms;
};

struct VoltageItem {
    EFI_STRING_ID Key;
    EFI_GUID Protocol;
};

// Family 15h: the DRAM controllers (DCT), one of which at a time shows in configuration space.

constexpr PciAddress kAddressMap{0, 0x18, 1};
constexpr PciAddress kDct{0, 0x18, 2};
constexpr UINT16 kDctSelect = 0x10C;
constexpr UINT16 kChipSelect0 = 0x40;
constexpr UINT16 kChipSelect2 = 0x48;
constexpr UINT16 kPhyIndex = 0x98;
constexpr UINT16 kPhyData = 0x9C;
constexpr UINT32 kPhyAccessDone = 1u << 31;
constexpr int kPhyTimeoutMicroseconds = 1000;

constexpr EFI_STRING_ID kCommandRateKey = 0x475;   // Counts from 1.
constexpr EFI_STRING_ID kRefreshCycleKey = 0x453;  // One register holds it for both channels.
constexpr EFI_STRING_ID kLastCommandDriveKey = 0x47A;

constexpr DRAM_TIMING_ROW gDctTimingTable[] = {
    {0x447, 0x200, 0x1F, 0},  {0x449, 0x200, 0x1F, 8},  {0x44B, 0x200, 0x1F, 16}, {0x44D, 0x200, 0x3F, 24},
    {0x475, 0x094, 0x01, 20}, {0x44F, 0x204, 0x7F, 0},  {0x49C, 0x204, 0x0F, 24}, {0x49E, 0x204, 0x0F, 8},
    {0x4A4, 0x204, 0x0F, 12}, {0x451, 0x20C, 0x0F, 8},  {0x4A6, 0x20C, 0x0F, 12}, {0x49A, 0x20C, 0x1F, 0},
    {0x4A0, 0x22C, 0x1F, 0},  {0x4A2, 0x204, 0x3F, 16}, {0x453, 0x2A0, 0x7FF, 0}, {0x4B4, 0x218, 0x03, 30},
    {0x4B6, 0x218, 0x0F, 24}, {0x4B8, 0x218, 0x0F, 16}, {0x4BA, 0x218, 0x0F, 8},  {0x4BC, 0x218, 0x0F, 0},
    {0x4BE, 0x21C, 0x0F, 28}, {0x4C0, 0x21C, 0x0F, 24}, {0x4C2, 0x21C, 0x1F, 16}, {0x4C4, 0x21C, 0x1F, 8},
};

constexpr DRAM_TIMING_ROW gDctPhyTable[] = {
    {0x477, 0x3041, 0x3F, 0},  {0x478, 0x209041, 0x3F, 0}, {0x479, 0x4041, 0x3F, 0},  {0x47A, 0x102041, 0x3F, 0},
    {0x47B, 0x10041, 0x7F, 0}, {0x47C, 0x18041, 0x7F, 0},  {0x47D, 0x1B04D, 0x0F, 0},
};

constexpr Resistance kCommandDriveStrengths[] = {{1, u"120"}, {3, u"60"},  {7, u"40"},
                                                 {15, u"30"}, {31, u"24"}, {63, u"20"}};
constexpr Resistance kDataDriveStrengths[] = {
    {1, u"480"},    {4, u"240"},    {5, u"160"},   {12, u"120"}, {13, u"96"},    {15, u"80"},
    {21, u"68"},    {48, u"60"},    {49, u"53.3"}, {52, u"48"},  {53, u"43.6"},  {112, u"40"},
    {113, u"36.9"}, {116, u"34.3"}, {117, u"32"},  {124, u"30"}, {125, u"28.2"}, {127, u"26.7"},
};

// Family 17h: the unified memory controllers (UMC), on the system management network.

constexpr UINT32 kUmcBases[] = {0x150000, 0x50000};
constexpr UINT32 kUmcControl = 0x104;
constexpr UINT32 kUmcInUse = 1u << 31;

constexpr DRAM_TIMING_ROW gUmcTimingTable[] = {
    {0x447, 0x204, 0x3F, 0},  {0x44B, 0x208, 0x3F, 16}, {0x44D, 0x204, 0x7F, 8},   {0x4E7, 0x204, 0x3F, 16},
    {0x4E9, 0x204, 0x3F, 24}, {0x4A4, 0x20C, 0x1F, 8},  {0x49E, 0x20C, 0x1F, 0},   {0x4ED, 0x208, 0xFF, 0},
    {0x4EF, 0x20C, 0x1F, 0},  {0x4F1, 0x20C, 0x1F, 8},  {0x4F3, 0x210, 0x7F, 0},   {0x4F5, 0x214, 0x1F, 8},
    {0x4F7, 0x214, 0x7F, 16}, {0x4F9, 0x218, 0x7F, 0},  {0x4FB, 0x21C, 0xFFF, 20}, {0x4FD, 0x220, 0x0F, 24},
    {0x4FF, 0x224, 0x0F, 24}, {0x501, 0x260, 0x7FF, 0}, {0x503, 0x260, 0x7FF, 11}, {0x505, 0x260, 0x3FF, 22},
    {0x507, 0x214, 0x3F, 0},  {0x509, 0x20C, 0x1F, 24}, {0x50B, 0x228, 0x1F, 8},   {0x50D, 0x228, 0x0F, 0},
    {0x50F, 0x224, 0x0F, 16}, {0x511, 0x224, 0x0F, 8},  {0x513, 0x224, 0x0F, 0},   {0x515, 0x220, 0x0F, 16},
    {0x517, 0x220, 0x0F, 8},  {0x519, 0x220, 0x0F, 0},  {0x51B, 0x254, 0x1F, 24},
};

constexpr VoltageItem gVoltageItemTable[] = {
    {0x37C, kCoreVoltageGuid},
    {0x388, kSocVoltageGuid},
    {0x41E, DRAM_VOLTAGE_PROTOCOL::kGuid},
    {0x392, kChipsetCoreVoltageGuid},
    {0x395, kChipsetIoVoltageGuid},
    {0x428, kDramTerminationVoltageGuid},
    // The board's table lists this rail twice; the first row always answers.
    {0x428, kDramTerminationVoltageGuid},
    {0x3BB, kPllVoltageGuid},
};

constexpr UINT8 kReservedColumn = 4;

enum class Controller { kNone, kDct, kUmc };

std::array gChannelPresent{true, true};

const StateReset kReset([] { gChannelPresent.fill(true); });

template <typename Row, size_t kRows>
const Row* FindRow(const Row (&table)[kRows], EFI_STRING_ID key) {
    const Row* row = std::ranges::find(table, key, &Row::Key);
    return row == std::end(table) ? nullptr : row;
}

Controller GetController() {
    const std::optional<PlatformCpuType> cpu = ReadPlatformCpuType();
    if (!cpu || cpu->Type < CPU_TYPE_FAMILY15_MODEL60 || cpu->Type > CPU_TYPE_FAMILY17_MODEL08) {
        return Controller::kNone;
    }
    return cpu->Type == CPU_TYPE_FAMILY15_MODEL60 ? Controller::kDct : Controller::kUmc;
}

void SelectDct(UINT8 channel) {
    constexpr UINT32 kChannelBits = 0x7;
    WritePciConfig<UINT32>(kAddressMap, kDctSelect,
                           (ReadPciConfig<UINT32>(kAddressMap, kDctSelect) & ~kChannelBits) | channel);
}

UINT32 ReadDct(UINT8 channel, UINT32 offset) {
    SelectDct(channel);
    return ReadPciConfig<UINT32>(kDct, static_cast<UINT16>(offset));
}

bool IsChannelPopulated(Controller controller, UINT8 channel) {
    if (controller == Controller::kDct) {
        return ReadDct(channel, kChipSelect0) != 0 || ReadDct(channel, kChipSelect2) != 0;
    }
    return (ReadSmnRegister(kUmcBases[channel] + kUmcControl) & kUmcInUse) != 0;
}

UINT32 ReadDctTiming(const DRAM_TIMING_ROW& row, UINT8 channel) {
    const UINT32 value = ReadDct(channel, row.Register);
    if (row.Key == kRefreshCycleKey) {
        constexpr unsigned kBitsPerChannel = 16;
        return row.FieldOf(value >> kBitsPerChannel * channel);
    }
    return row.FieldOf(value) + (row.Key == kCommandRateKey ? 1 : 0);
}

std::u16string ReadDctPhyText(const DRAM_TIMING_ROW& row, UINT8 channel) {
    SelectDct(channel);
    WritePciConfig<UINT32>(kDct, kPhyIndex, row.Register);
    for (int waited = 0; !(ReadPciConfig<UINT32>(kDct, kPhyIndex) & kPhyAccessDone); ++waited) {
        if (waited == kPhyTimeoutMicroseconds) {
            return {};
        }
        Stall(std::chrono::microseconds(1));
    }
    using Table = std::span<const Resistance>;
    const Table table = row.Key <= kLastCommandDriveKey ? Table(kCommandDriveStrengths) : Table(kDataDriveStrengths);
    const auto found = std::ranges::find(table, row.FieldOf(ReadPciConfig<UINT32>(kDct, kPhyData)), &Resistance::Code);
    return Format(u"%5s", found == table.end() ? u"0" : found->Ohms);
}

std::u16string GetChannelText(EFI_STRING_ID key, UINT8 channel) {
    const Controller controller = GetController();
    if (controller == Controller::kNone || !gChannelPresent[channel]) {
        return {};
    }
    if (controller == Controller::kUmc) {
        const DRAM_TIMING_ROW* row = FindRow(gUmcTimingTable, key);
        return Format(u"%5d", row ? row->FieldOf(ReadSmnRegister(kUmcBases[channel] + row->Register)) : 0);
    }
    if (const DRAM_TIMING_ROW* row = FindRow(gDctTimingTable, key)) {
        return Format(u"%5d", ReadDctTiming(*row, channel));
    }
    const DRAM_TIMING_ROW* row = FindRow(gDctPhyTable, key);
    return row ? ReadDctPhyText(*row, channel) : std::u16string();
}

}  // namespace

std::optional<UINT8> QueryDramTimingItem(EFI_STRING_ID key) {
    if (const Controller controller = GetController(); controller != Controller::kNone) {
        gChannelPresent = {IsChannelPopulated(controller, 0), IsChannelPopulated(controller, 1)};
        if (controller == Controller::kUmc ? FindRow(gUmcTimingTable, key) != nullptr
                                           : FindRow(gDctTimingTable, key) || FindRow(gDctPhyTable, key)) {
            return kTimingItem;
        }
    }
    return FindRow(gVoltageItemTable, key) ? std::optional(kVoltageItem) : std::nullopt;
}

std::u16string GetDramTimingText(EFI_STRING_ID key, UINT8 column) {
    if (column < gChannelPresent.size()) {
        return GetChannelText(key, column);
    }
    if (column == kVoltageItem) {
        const VoltageItem* item = FindRow(gVoltageItemTable, key);
        const UINT64 millivolts = item ? ReadVoltageProtocol(item->Protocol) : 0;
        return Format(u"%d.%03dV", millivolts / 1000, millivolts % 1000);
    }
    return column == kReservedColumn ? Format(u"%3d", 0) : std::u16string();
}
