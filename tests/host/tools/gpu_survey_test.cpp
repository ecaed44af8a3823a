#include "tests/support/setup_test.h"
#include "tools/gpu/graphics_slots.h"
#include "ui/root_element.h"
#include "ui/text/tooltip.h"

namespace {

using GpuSurvey = SetupTest;

TEST_F(GpuSurvey, ShowsEverySlotAndTheCardInIt) {
    EnterSetup();
    Open({"Tool", "GPU Survey"});
    SavePicture("gpu_survey");
    const std::vector<std::string> texts = Texts();
    const std::vector<std::string> slots{
        "Slot: PCIEX1_1",  "Slot: PCIEX16_1", "Card: AMD GPU", "Type: running at x16 Native",
        "Slot: PCIEX1_2",  "Slot: PCIEX16_2", "NO VGA Card",   "Slot: PCIEX1_3",
        "Slot: PCIEX16_3", "NO VGA Card"};
    EXPECT_FALSE(std::ranges::search(texts, slots).empty()) << testing::PrintToString(texts);
}

TEST_F(GpuSurvey, AdvisesOnAMisplacedCardByPointerAndByKey) {
    EnterSetup();
    auto& table = const_cast<GPU_SLOT_TABLE&>(DetectGraphicsSlots());
    table.Slots[5].Card = std::exchange(table.Slots[1].Card, std::nullopt);
    table.Slots[1].State = GPU_SLOT_EMPTY;
    table.Slots[5].State = GPU_SLOT_MISPLACED_CARD;
    Open({"Tool", "GPU Survey"});

    constexpr char kHint[] = "Install the graphics card in PCIEX16_1 or PCIEX16_2 slot.";
    Press(SCAN_END);
    EXPECT_TRUE(Shows(kHint));
    MoveTo(*FindFocusedItem(*gRun.ShownPage));
    SavePicture("gpu_misplaced");
    EXPECT_EQ(ToUtf8(CRootElement::GetInstance().GetTooltip().GetText()), kHint);
}

}  // namespace
