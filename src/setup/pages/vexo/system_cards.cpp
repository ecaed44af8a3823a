/*
 * Builds the information, temperature, voltage, memory and SATA cards and refreshes those that
 * show sensors. The information, memory and SATA lines are read from the board once, while the
 * cards are built. Sensor readings go through the shared Monitor instead: Read stores a new text
 * and refreshes its label. BuildSystemCards has to run before UpdateVexoMonitor or
 * RefreshVexoMonitor, since both use the item pointers it records.
 */
#include "setup/pages/vexo/system_cards.h"

#include <array>

#include "engine/hii_strings.h"
#include "setup/board_info.h"
#include "setup/page_display.h"
#include "setup/pages/vexo/dashboard_card.h"
#include "setup/pages/vexo/image_ids.h"
#include "setup/style.h"
#include "string_ids.h"
#include "ui/controls/chart.h"

namespace {

constexpr int kTopHeight = 121;
constexpr int kLowerTop = kTopHeight + theme::kGrid;
constexpr int kLowerHeight = 222;
constexpr UINT8 kDimmSlots = 4;
constexpr UINT8 kSataPorts = 7;
constexpr UINT16 kHottestDegrees = 100;

// The values index Texts, Labels and kSensorTexts alike, so a new sensor goes before kSensorCount
// and needs its entry in kSensorTexts at the same position.
enum Sensor : size_t { kCoreVoltage, kBoardTemperature, kCpuTemperature, kSensorCount };

constexpr BOARD_INFO_ID kSensorTexts[kSensorCount] = {BOARD_INFO_CORE_VOLTAGE, BOARD_INFO_BOARD_TEMPERATURE,
                                                      BOARD_INFO_CPU_TEMPERATURE};

// The labels' text callbacks hold references into Texts, so the Monitor must stay where it is
// while the page exists.
struct Monitor {
    std::array<std::optional<std::u16string>, kSensorCount> Texts;
    std::array<SETUP_ITEM*, kSensorCount> Labels{};
    SETUP_ITEM* History = nullptr;
    Sensor Next = kCoreVoltage;

    void Read(Sensor sensor) {
        // A failed reading leaves the last text on the label.
        if (auto text = gBoardInfo.GetBoardInfoText(kSensorTexts[sensor])) {
            Texts[sensor] = std::move(text);
            RefreshChangedItems(*Labels[sensor]);
        }
    }

    // Every reading is one sample of the history, the newest at its end.
    void SampleCpuTemperature() {
        // Without a chart widget the sample is dropped, but the text is still read.
        if (auto* chart = History->WidgetAs<CChart>()) {
            chart->AppendSample(static_cast<UINT16>(gBoardInfo.GetBoardValue(BOARD_VALUE_CPU_TEMPERATURE)));
        }
        Read(kCpuTemperature);
    }
};

Monitor& GetMonitor() {
    return gRun.State<Monitor>();
}

TextSource OrNotAvailable(std::optional<std::u16string> text) {
    return text ? TextSource(*text) : TextSource(kStrNotAvailable);
}

PAGE_ELEMENT Reading(Sensor sensor, int font) {
    Monitor& monitor = GetMonitor();
    // Captures the slot in Texts, not its present value, so a refresh of the label picks up the
    // latest reading.
    return style::Heading([&text = monitor.Texts[sensor]] { return OrNotAvailable(text)(); })
        .Font(font)
        .As(monitor.Labels[sensor]);
}

PAGE_ELEMENT BuildInformationCard() {
    constexpr int kWidth = 311;
    const auto fact = [](BOARD_INFO_ID id) { return OrNotAvailable(gBoardInfo.GetBoardInfoText(id)); };
    const auto labelled = [&fact](EFI_STRING_ID label, BOARD_INFO_ID id) {
        // The value is fetched now and kept, while the label is looked up each time the text is
        // asked for.
        return [label, value = fact(id)] { return GetEngineString(label) + value(); };
    };
    const auto line = [](int row, TextSource text) {
        // The four rows start at 34, 54, 74 and 94, and the last ends at 114 of the card's 121
        // pixels.
        return style::Caption(text).At(kCardMargin, 34 + 20 * row, kWidth - kCardMargin - 4, 20);
    };
    return DashboardCard(image::kInformationIcon, kStrVexoInformation, kWidth, kTopHeight)
        .Add({
            line(0, fact(BOARD_INFO_FIRMWARE)).Color(theme::kText),
            line(1, fact(BOARD_INFO_CPU_NAME)).Color(theme::kText),
            line(2, labelled(kStrVexoSpeed, BOARD_INFO_CPU_FREQUENCY)),
            line(3, labelled(kStrVexoMemory, BOARD_INFO_MEMORY)),
        });
}

PAGE_ELEMENT BuildTemperatureCard() {
    constexpr int kWidth = 184;
    constexpr int kChartWidth = kWidth - 2 * kCardMargin;
    return DashboardCard(image::kTemperatureIcon, kStrVexoCpuTemperature, kWidth, kTopHeight)
        .Add({
            PAGE_ELEMENT(ElementKind::kChart)
                .At(kCardMargin, kCardTitleHeight, kChartWidth, 48)
                .Background(theme::kCard)
                .With({{UI_ATTR_CHART_MODE, CHART_MODE{.FullScale = kHottestDegrees}}})
                .As(GetMonitor().History),
            Reading(kCpuTemperature, theme::kFontTitle).At(kCardMargin, 87, kChartWidth, 30),
        });
}

// One of the two halves of a column.
PAGE_ELEMENT BuildSensorCard(Sensor sensor, UINT16 icon, EFI_STRING_ID label) {
    return style::Card().Size(200, 57).Add({
        style::Caption(label).At(kCardMargin, 0, 184, 32),
        Reading(sensor, theme::kFontTitle).At(kCardMargin, 25, 144, 30),
        style::Picture(icon).At(165, 27, 24, 24),
    });
}

// The lines of empty slots and ports all end alike, in any language.
bool IsOccupied(const std::optional<std::u16string>& line) {
    return line && !line->ends_with(u"N/A");
}

PAGE_ELEMENT BuildDimmCard() {
    constexpr int kWidth = 351;
    constexpr int kSlotWidth = kWidth - 2 * kCardMargin;
    constexpr int kSlotHeight = 38;
    PAGE_ELEMENT card = DashboardCard(image::kDimmIcon, kStrVexoDramStatus, kWidth, kLowerHeight);
    for (UINT8 slot = 0; slot < kDimmSlots; ++slot) {
        // One reading decides both the picture and the caption, so the two agree.
        const std::optional<std::u16string> line = gBoardInfo.GetDimmInfoText(slot);
        // Slots start at 39, 83, 127 and 171. The last ends at 209 within a card of 222, so a
        // fifth would not fit.
        card.Add(style::Card(theme::kCard)
                     .At(kCardMargin, 39 + slot * (kSlotHeight + 6), kSlotWidth, kSlotHeight)
                     .Add({
                         style::Picture(IsOccupied(line) ? image::kDimmIcon : image::kDimmIconEmpty).At(10, 10, 18, 18),
                         style::Caption(OrNotAvailable(line)).At(38, 0, kSlotWidth - 42, kSlotHeight),
                     }));
    }
    return card;
}

PAGE_ELEMENT BuildSataCard() {
    constexpr int kWidth = 352;
    constexpr int kListWidth = kWidth - 2 * kCardMargin;
    constexpr int kPortHeight = 24;
    PAGE_ELEMENT list = style::Card(theme::kCard).At(kCardMargin, 39, kListWidth, 170);
    for (UINT8 port = 0; port < kSataPorts; ++port) {
        const std::optional<std::u16string> line = gBoardInfo.GetStorageInfoText(port);
        // The seventh port starts at 1 + 6 * 24 = 145 and ends at 169, just inside the list's 170
        // pixels. The pictures, 18 high, sit 3 below the row's top to be centred in its 24.
        const int y = 1 + port * kPortHeight;
        list.Add({
            style::Picture(IsOccupied(line) ? image::kDriveIcon : image::kDriveIconEmpty).At(10, y + 3, 18, 18),
            style::Caption(OrNotAvailable(line)).At(38, y, kListWidth - 42, kPortHeight),
        });
    }
    return DashboardCard(image::kDriveIcon, kStrVexoSataInformation, kWidth, kLowerHeight).Add(list);
}

}  // namespace

PAGE_ELEMENT BuildSystemCards() {
    // Both rows end at 711: the sensor column at 511 + 200, the SATA card at 359 + 352. The two
    // sensor cards fill the top row's height, as 64 + 57 = 121.
    return style::Group()
        .Size(711, kLowerTop + kLowerHeight)
        .Add({
            BuildInformationCard().At(0, 0),
            BuildTemperatureCard().At(319, 0),
            BuildSensorCard(kCoreVoltage, image::kVoltageIcon, kStrVexoCoreVoltage).At(511, 0),
            BuildSensorCard(kBoardTemperature, image::kBoardHeatIcon, kStrVexoBoardTemperature).At(511, 64),
            BuildDimmCard().At(0, kLowerTop),
            BuildSataCard().At(359, kLowerTop),
        });
}

void UpdateVexoMonitor() {
    Monitor& monitor = GetMonitor();
    // Taken before the exchange below changes Next. The first call reads the voltage; the second
    // reads the board temperature and then samples the CPU temperature. The history thus grows by
    // at most one sample in two calls, and its time scale depends on how regularly this is called.
    const bool last = monitor.Next == kBoardTemperature;
    monitor.Read(std::exchange(monitor.Next, last ? kCoreVoltage : kBoardTemperature));
    if (last) {
        monitor.SampleCpuTemperature();
    }
}

void RefreshVexoMonitor() {
    Monitor& monitor = GetMonitor();
    monitor.Read(kCoreVoltage);
    monitor.Read(kBoardTemperature);
    // Reads the text without adding a sample, so an extra refresh does not distort the spacing of
    // the history.
    monitor.Read(kCpuTemperature);
}
