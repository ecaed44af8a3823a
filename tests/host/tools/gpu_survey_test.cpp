#include <set>

#include "engine/hii_strings.h"
#include "languages.h"
#include "platform/hardware.h"
#include "platform/modules/board_gpio.h"
#include "platform/services.h"
#include "platform/text.h"
#include "platform/uefi/pci_io.h"
#include "platform/variables.h"
#include "setup/string_printf.h"
#include "string_ids.h"
#include "tests/support/setup_test.h"
#include "tools/gpu/gpu_survey_page.h"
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

// Other modules find the slots' texts among the driver's strings, in every language.
TEST_F(GpuSurvey, TheSlotTextsAreStringsOfEveryLanguageAddedOnceABoot) {
    // The ids after the package's own, which hold what was added since.
    const auto ids_of = [](std::u16string_view text) {
        std::vector<EFI_STRING_ID> ids;
        for (EFI_STRING_ID id = kStrLanguageNames.back() + 1, missing = 0; missing < 16; ++id) {
            const std::optional<std::u16string> stored = GetHiiString(gEngineHiiHandle, id, u"en-US");
            missing = stored ? 0 : missing + 1;
            if (stored == text) {
                ids.push_back(id);
            }
        }
        return ids;
    };
    // As a language's own, with no English in its place.
    const auto stored_in = [](EFI_STRING_ID id, const char* language) -> std::optional<std::u16string> {
        CHAR16 text[64];
        UINTN size = sizeof(text);
        if (EFI_ERROR(gHiiString->GetString(gHiiString, language, gEngineHiiHandle, id, text, &size, nullptr))) {
            return std::nullopt;
        }
        return text;
    };
    machine.nvram.Set({u"PlatformLangCodes", kGlobalVariableGuid}, ContentBytes(std::string(kLanguageCodes)));
    EnterSetup();
    Open({"Tool", "GPU Survey"});
    EXPECT_EQ(ids_of(u"NO VGA Card").size(), 2) << "one for each slot";
    const std::vector<EFI_STRING_ID> slot = ids_of(u"Slot: PCIEX16_1");
    ASSERT_EQ(slot.size(), 1);
    for (const char* language : kLanguageTags) {
        EXPECT_EQ(stored_in(slot[0], language), u"Slot: PCIEX16_1") << language;
    }
    EXPECT_EQ(ids_of(u"Type: running at x16 Native").size(), 1);
    EXPECT_EQ(ids_of(u"").size(), 6) << "each group's empty label";

    SetPackageString(gEngineHiiHandle, slot[0], u"Slot: first wide one");
    Press(SCAN_ESC);
    Open({"Tool", "GPU Survey"});
    EXPECT_TRUE(Shows("Slot: first wide one")) << "the page shows the string";
    EXPECT_EQ(ids_of(u"NO VGA Card").size(), 2) << "showing the page again adds nothing";
}

// The colour that the item's layout gives its text.
UINT32 TextColorOf(const SETUP_ITEM& item) {
    UINT32 color = 0;
    for (const UI_ATTRIBUTE& attribute : item.Attributes) {
        color = attribute.Id == UI_ATTR_COLOR ? attribute.Color() : color;
    }
    return color;
}

// After its slot's name, each group holds a label with no text, grey by its key, and built anew with its group; the
// card's lines stand in a box of their own.
TEST_F(GpuSurvey, EveryGroupHasAnEmptyLabelAfterTheSlotsName) {
    EnterSetup();
    Open({"Tool", "GPU Survey"});
    for (const char* name : {"Slot: PCIEX1_1", "Slot: PCIEX16_1", "Slot: PCIEX16_3"}) {
        const SETUP_ITEM& slot = Find(name);
        EXPECT_EQ(slot.Parent->Key, 0x11100u) << name;
        ASSERT_GE(slot.Parent->Children.size(), 2) << name;
        const SETUP_ITEM& empty = *slot.Parent->Children[1];
        EXPECT_EQ(empty.Kind, ElementKind::kLabel) << name;
        ASSERT_TRUE(empty.Value.AsText()) << name;
        EXPECT_EQ(*empty.Value.AsText(), u"") << name;
        EXPECT_EQ(empty.Key, 0x20036u) << name;
        EXPECT_EQ(TextColorOf(empty), 0xFF727171u) << name;
    }
    EXPECT_EQ(Find("Slot: PCIEX16_1").Key, 0x20007u);
    EXPECT_EQ(Find("Slot: PCIEX1_1").Key, 0x20027u);
    const SETUP_ITEM& card = Find("Card: AMD GPU");
    EXPECT_EQ(card.Key, 0x20004u);
    EXPECT_EQ(card.Parent->Key, 0x10006u);
    EXPECT_EQ(Find("Type: running at x16 Native").Parent, card.Parent);
    EXPECT_EQ(Find("Type: running at x16 Native").Key, 0x2000Bu);
    EXPECT_EQ(card.Parent->Parent, Find("Slot: PCIEX16_1").Parent);

    // As the groups are made, before their widgets are.
    const ItemRef list = MakeRef<SETUP_ITEM>(ElementKind::kVerticalList);
    BuildGpuSurveyPage(*list);
    ASSERT_EQ(list->Children.size(), 6);
    for (const ItemRef& group : list->Children) {
        EXPECT_EQ(group->DirtyLevel, ITEM_DIRTY_DATA);
        EXPECT_EQ(group->Children[0]->DirtyLevel, ITEM_DIRTY_DATA);
        EXPECT_EQ(group->Children[1]->DirtyLevel, ITEM_DIRTY_REBUILD);
    }
    // Other modules find a group's items by their keys and places: the name, the empty label, the picture and, for a
    // slot that takes a card, the card box, and nothing after them.
    const std::vector<UINT32> narrow{0x20027, 0x20036, 0x20009};
    const std::vector<UINT32> vacant{0x20027, 0x20036, 0x20005, 0x10006};
    const std::vector<UINT32> taken{0x20007, 0x20036, 0x20001, 0x10006};
    const std::vector<UINT32> expected[] = {narrow, taken, narrow, vacant, narrow, vacant};
    for (size_t slot = 0; slot < std::size(expected); ++slot) {
        std::vector<UINT32> keys;
        for (const ItemRef& item : list->Children[slot]->Children) {
            keys.push_back(item->Key);
        }
        EXPECT_EQ(keys, expected[slot]) << slot;
    }
}

TEST_F(GpuSurvey, AFourLaneSlotWithoutACardIsShownAsOne) {
    EnterSetup();
    GPU_SLOT_TABLE layout;
    layout.Slots[5].Lanes = 4;
    layout.Slots[5].Number = 1;
    const GPU_SLOT_TABLE table = SurveyGraphicsSlots(layout);
    EXPECT_EQ(table.Slots[5].State, GPU_SLOT_X4_EMPTY);
    EXPECT_EQ(table.Slots[1].State, GPU_SLOT_CARD) << "the card stays where it was";

    auto& shown = const_cast<GPU_SLOT_TABLE&>(DetectGraphicsSlots());
    shown.Slots[3] = {4, 1, GPU_SLOT_X4};
    shown.Slots[5] = {4, 2, GPU_SLOT_X4_EMPTY};
    Open({"Tool", "GPU Survey"});
    const std::vector<std::string> texts = Texts();
    const std::vector<std::string> slots{"Slot: PCIEX4_1", "NO VGA Card", "Slot: PCIEX1_3", "Slot: PCIEX4_2",
                                         "NO VGA Card"};
    EXPECT_FALSE(std::ranges::search(texts, slots).empty()) << testing::PrintToString(texts);
}

TEST_F(GpuSurvey, AFourLaneSlotWhoseCardGivesNoSignalStaysAFourLaneSlot) {
    EnterSetup();
    // The first wide slot, as a four-lane one, says that it is empty, though its bridge has the card behind it.
    constexpr UINT8 kFirstWideSlotPin = 0x4C;
    WriteMmio<UINT32>(FchGpioRegister(kFirstWideSlotPin), kFchGpioLevel);
    GPU_SLOT_TABLE layout;
    layout.Slots[1].Lanes = 4;
    const GPU_SLOT_TABLE table = SurveyGraphicsSlots(layout);
    EXPECT_EQ(table.CardCount, 0);
    EXPECT_EQ(table.Slots[1].State, GPU_SLOT_X4);
    EXPECT_FALSE(table.Slots[1].Card) << "no slot shows a card, so the card found has none to go to";
    EXPECT_EQ(table.Slots[5].State, GPU_SLOT_EMPTY);

    const_cast<GPU_SLOT_TABLE&>(DetectGraphicsSlots()) = table;
    Open({"Tool", "GPU Survey"});
    SavePicture("gpu_four_lanes");
    const std::vector<std::string> texts = Texts();
    const std::vector<std::string> slots{"Slot: PCIEX1_1", "Slot: PCIEX4_1", "NO VGA Card", "Slot: PCIEX1_2"};
    EXPECT_FALSE(std::ranges::search(texts, slots).empty()) << testing::PrintToString(texts);
}

// A capability list that points back into itself would keep detection reading it forever: the walk gives up, the card
// is still found, and its link stays untold.
TEST_F(GpuSurvey, ABridgeWhoseCapabilitiesLoopStillHasItsCardFound) {
    EnterSetup();
    constexpr UINT8 kNotPciExpress = 0x05;
    for (UINT8 device = 0; device < 32; ++device) {
        for (UINT8 function = 0; function < 8; ++function) {
            const PciAddress address{0, device, function};
            if (const auto first = ReadPciConfig<UINT8>(address, kPciCapabilitiesOffset); first != 0 && first != 0xFF) {
                WritePciConfig<UINT8>(address, first, kNotPciExpress);
                WritePciConfig<UINT8>(address, first + kPciCapabilityNextOffset, first);
            }
        }
    }
    const GPU_SLOT_TABLE table = SurveyGraphicsSlots(GPU_SLOT_TABLE{});
    ASSERT_TRUE(table.Slots[1].Card);
    EXPECT_EQ(table.Slots[1].State, GPU_SLOT_CARD);
    EXPECT_EQ(table.Slots[1].Card->LinkWidth, 0);
}

TEST_F(GpuSurvey, AdvisesOnAMisplacedCardUnderThePointer) {
    EnterSetup();
    auto& table = const_cast<GPU_SLOT_TABLE&>(DetectGraphicsSlots());
    table.Slots[5].Card = std::exchange(table.Slots[1].Card, std::nullopt);
    table.Slots[1].State = GPU_SLOT_EMPTY;
    table.Slots[5].State = GPU_SLOT_MISPLACED_CARD;
    Open({"Tool", "GPU Survey"});
    // The misplaced card's slot: red by their keys, the empty label too.
    const SETUP_ITEM& group = *Find("Slot: PCIEX16_3").Parent;
    EXPECT_EQ(Find("Slot: PCIEX16_3").Key, 0x20017u);
    EXPECT_EQ(group.Children[1]->Key, 0x20026u);
    EXPECT_EQ(TextColorOf(*group.Children[1]), 0xFFCC0C2Du);
    EXPECT_EQ(group.Children[2]->Key, 0x20016u) << "the hint button";

    constexpr char kHint[] = "Install the graphics card in PCIEX16_1 or PCIEX16_2 slot.";
    constexpr char kAdvice[] =
        "Put one graphics card into PCIEX16_1, and two into PCIEX16_1 and PCIEX16_2.\r\n"
        "Processors with integrated graphics drive PCIEX16_1 only, with eight lanes.";
    Press(SCAN_END);
    // The keys reach the button, but only the pointer brings up its hint: the help line keeps the page's advice.
    ASSERT_TRUE(FindFocusedItem(*gRun.ShownPage));
    EXPECT_FALSE(Shows(kHint));
    EXPECT_TRUE(Shows(kAdvice));
    MoveTo(*FindFocusedItem(*gRun.ShownPage));
    SavePicture("gpu_misplaced");
    CRootElement& root = CRootElement::GetInstance();
    CTooltip& tooltip = root.GetTooltip();
    EXPECT_EQ(ToUtf8(tooltip.GetText()), kHint);
    // 25 under the pointer, in the box that the text gives it.
    const CViewNode* cursor = root.GetCursorNode();
    const UI_RECT hint = tooltip.GetNode()->GetBounds();
    EXPECT_EQ(std::tuple(hint.Left, hint.Top), std::tuple(cursor->GetX(), cursor->GetY() + 25));
    tooltip.SetText(u"Install the graphics card in PCIEX16_1 or PCIEX16_2 slot.");
    EXPECT_EQ(tooltip.GetNode()->GetBounds(), hint);
    EXPECT_EQ(root.GetScreenNode()->GetFirstChild(), root.GetPageRoot());

    pointer->MoveTo(0, 0);
    Settle();
    EXPECT_EQ(root.GetScreenNode()->GetFirstChild(), tooltip.GetNode()) << "behind the page";
}

// What the survey reads of the board's hardware, in front of the board's own model.
struct HardwareReads {
    const HARDWARE_ACCESS_PROTOCOL* Spy = nullptr;
    const HARDWARE_ACCESS_PROTOCOL* Board = nullptr;
    std::vector<UINT16> Ports;
    std::set<UINT64> Memory;
};
HardwareReads gReads;

const HARDWARE_ACCESS_PROTOCOL& BoardHardware() {
    if (!gReads.Board) {
        for (EFI_HANDLE handle : LocateHandles(HARDWARE_ACCESS_PROTOCOL::kGuid)) {
            if (const auto* model = HandleProtocol<HARDWARE_ACCESS_PROTOCOL>(handle); model != gReads.Spy) {
                gReads.Board = model;
            }
        }
    }
    return gReads.Board ? *gReads.Board : NativeHardware();
}

UINT32 EFIAPI SpyReadPort(UINT16 port, UINTN width) {
    gReads.Ports.push_back(port);
    return BoardHardware().ReadPort(port, width);
}
void EFIAPI SpyWritePort(UINT16 port, UINTN width, UINT32 value) {
    BoardHardware().WritePort(port, width, value);
}
UINT32 EFIAPI SpyReadMemory(UINT64 address, UINTN width) {
    gReads.Memory.insert(address);
    return BoardHardware().ReadMemory(address, width);
}
void EFIAPI SpyWriteMemory(UINT64 address, UINTN width, UINT32 value) {
    BoardHardware().WriteMemory(address, width, value);
}
UINT64 EFIAPI SpyReadMsr(UINT32 index) {
    return BoardHardware().ReadMsr(index);
}
void EFIAPI SpyWriteMsr(UINT32 index, UINT64 value) {
    BoardHardware().WriteMsr(index, value);
}
void EFIAPI SpyCpuid(UINT32 leaf, CpuidResult* result) {
    BoardHardware().Cpuid(leaf, result);
}
EFI_STATUS EFIAPI SpyReadPcd(UINTN token, UINTN width, UINT64* value) {
    return BoardHardware().ReadPcd(token, width, value);
}

class GpuSlotReads : public DriverTest {
protected:
    GpuSlotReads() {
        gReads = {&spy_};
        // Installed before the board's model, so that the driver finds it first.
        InstallProtocol(&spy_);
    }

private:
    const HARDWARE_ACCESS_PROTOCOL spy_{SpyReadPort, SpyWritePort, SpyReadMemory, SpyWriteMemory,
                                        SpyReadMsr,  SpyWriteMsr,  SpyCpuid,      SpyReadPcd};
};

// The narrow slots' presence pins and bridges are read as the wider ones' are, though a narrow slot never takes a
// card, not even one behind its own bridge.
TEST_F(GpuSlotReads, TheNarrowSlotsAreReadAndScannedButGivenNoCard) {
    LoadSetup();
    constexpr PciAddress kNarrowBridges[] = {{4, 1, 0}, {4, 6, 0}, {4, 7, 0}};
    constexpr UINT8 kCardsBus = 9;
    WritePciConfig<UINT16>(kNarrowBridges[0], kPciSecondaryBusOffset, kCardsBus << 8 | kCardsBus);
    gReads.Ports.clear();
    gReads.Memory.clear();

    const GPU_SLOT_TABLE table = SurveyGraphicsSlots({});
    // The three narrow slots and the second wide one have their pins on one port of the super I/O chip.
    EXPECT_EQ(std::ranges::count(gReads.Ports, kSuperIoGpioPort + 4), 4);
    for (const PciAddress bridge : kNarrowBridges) {
        EXPECT_TRUE(gReads.Memory.contains(bridge.Register(kPciSecondaryBusOffset))) << int{bridge.Device};
    }
    for (const size_t narrow : {0, 2, 4}) {
        EXPECT_EQ(table.Slots[narrow].State, GPU_SLOT_X1) << narrow;
        EXPECT_FALSE(table.Slots[narrow].Card) << narrow;
    }
    EXPECT_EQ(table.CardCount, 1);
    ASSERT_TRUE(table.Slots[1].Card);
    EXPECT_EQ(table.Slots[1].State, GPU_SLOT_CARD);
}

}  // namespace
