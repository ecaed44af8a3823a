#include "setup/pages/monitor_panel.h"

#include <array>

#include "engine/hii_strings.h"
#include "setup/board_info.h"
#include "setup/image_ids.h"
#include "setup/page_display.h"
#include "setup/style.h"
#include "string_ids.h"
#include "ui/input/input_manager.h"

namespace {

struct Reading {
    EFI_STRING_ID Section;
    EFI_STRING_ID Label;
    BOARD_INFO_ID Info;
};

constexpr Reading kReadings[] = {
    {kStrMonitorCpu, kStrMonitorCpuFrequency, BOARD_INFO_CPU_FREQUENCY},
    {kStrMonitorCpu, kStrMonitorTemperature, BOARD_INFO_CPU_TEMPERATURE},
    {kStrMonitorCpu, kStrMonitorBaseClock, BOARD_INFO_BASE_CLOCK},
    {kStrMonitorCpu, kStrMonitorCoreVoltage, BOARD_INFO_CORE_VOLTAGE},
    {kStrMonitorCpu, kStrMonitorRatio, BOARD_INFO_CORE_RATIO},
    {kStrMonitorMemory, kStrMonitorMemoryFrequency, BOARD_INFO_MEMORY_FREQUENCY},
    {kStrMonitorMemory, kStrMonitorMemoryVoltage, BOARD_INFO_DRAM_VOLTAGE},
    {kStrMonitorMemory, kStrMonitorCapacity, BOARD_INFO_MEMORY_SIZE},
    {kStrMonitorVoltage, kStrMonitor12V, BOARD_INFO_12V},
    {kStrMonitorVoltage, kStrMonitor5V, BOARD_INFO_5V},
    {kStrMonitorVoltage, kStrMonitor3V3, BOARD_INFO_3V3},
};
constexpr size_t kReadingCount = std::size(kReadings);

// The order in which the board's texts are renewed, one a tick: the quickest to change come first. The second
// DRAM voltage has no place on the panel, but its reading still takes its turn, so that a round keeps its length.
constexpr BOARD_INFO_ID kRefreshOrder[] = {
    BOARD_INFO_CPU_TEMPERATURE,
    BOARD_INFO_BASE_CLOCK,
    BOARD_INFO_CORE_VOLTAGE,
    BOARD_INFO_CORE_RATIO,
    BOARD_INFO_CPU_FREQUENCY,
    BOARD_INFO_MEMORY_FREQUENCY,
    BOARD_INFO_DRAM_VOLTAGE,
    BOARD_INFO_DRAM_VOLTAGE_CD,
    BOARD_INFO_MEMORY_SIZE,
    BOARD_INFO_12V,
    BOARD_INFO_5V,
    BOARD_INFO_3V3,
};
constexpr size_t kRefreshCount = std::size(kRefreshOrder);

constexpr int kTickPeriod = 2;
constexpr int kMargin = 12;
constexpr int kLineWidth = 164;
constexpr int kCellWidth = kLineWidth / 2;
constexpr int kCellHeight = 48;
constexpr int kSectionTitleHeight = 44;

// Sensors are slow, so one is read at each tick, and the panel is redrawn when all have been.
struct Monitor {
    std::array<std::optional<std::u16string>, BOARD_INFO_FIRST_FAN> Texts;
    size_t Position = 0;

    void Read(BOARD_INFO_ID info) {
        if (auto text = gBoardInfo.GetBoardInfoText(info)) {
            Texts[info] = std::move(text);
        }
    }
};

void UpdateFrameMonitor(SETUP_ITEM& panel) {
    if (gRun.ShownPage != &panel.Root() || CInputManager::GetInstance().IsPointerBusy()) {
        return;
    }
    Monitor& monitor = gRun.State<Monitor>();
    if (monitor.Position == kRefreshCount) {
        monitor.Position = 0;
        RefreshChangedItems(panel);
    }
    monitor.Read(kRefreshOrder[monitor.Position++]);
}

void AddReading(PAGE_ELEMENT& panel, size_t index, int x, int y, int width) {
    Monitor& monitor = gRun.State<Monitor>();
    const BOARD_INFO_ID info = kReadings[index].Info;
    monitor.Read(info);
    const auto value = [&text = monitor.Texts[info]] { return text ? *text : GetEngineString(kStrNotAvailable); };
    panel.Add({
        style::Caption(kReadings[index].Label).At(x, y, width, 20),
        style::Text(value).At(x, y + 18, width, 22),
    });
}

// Two readings to a line; a last, odd one has the line to itself. Returns where the section ends.
int AddSection(PAGE_ELEMENT& panel, EFI_STRING_ID section, int y) {
    panel.Add({
        style::Divider(kMargin, y, kLineWidth - theme::kGrid),
        style::Heading(section).At(kMargin, y + 10, kLineWidth, 26).Color(theme::kAccent),
    });
    y += kSectionTitleHeight;
    const auto in_section = [section](size_t i) { return i < kReadingCount && kReadings[i].Section == section; };
    for (size_t index = 0; index < kReadingCount; ++index) {
        if (!in_section(index)) {
            continue;
        }
        const bool paired = in_section(index + 1);
        AddReading(panel, index, kMargin, y, paired ? kCellWidth : kLineWidth);
        if (paired) {
            AddReading(panel, ++index, kMargin + kCellWidth, y, kCellWidth);
        }
        y += kCellHeight;
    }
    return y + theme::kGrid;
}

}  // namespace

PAGE_ELEMENT BuildFrameMonitorPanel() {
    PAGE_ELEMENT panel = style::Group().Size(180, 608).Background(theme::kPanel);
    panel.With({{UI_ATTR_REFRESH_PERIOD, kTickPeriod}})
        .OnTick([item = panel.Item()] { UpdateFrameMonitor(*item); })
        .Add({
            style::Picture(image::kMonitorIcon).At(kMargin, 13, theme::kIconSize, theme::kIconSize),
            style::Heading(kStrHardwareMonitor).At(36, 2, 142, 40).Font(theme::kFontBody),
        });
    int y = 44;
    for (const EFI_STRING_ID section : {kStrMonitorCpu, kStrMonitorMemory, kStrMonitorVoltage}) {
        y = AddSection(panel, section, y);
    }
    return panel;
}
