#include "tools/gpu/gpu_survey_page.h"

#include <map>

#include "engine/hii_strings.h"
#include "platform/print.h"
#include "platform/state_reset.h"
#include "setup/questions/question_rows.h"
#include "setup/style.h"
#include "string_ids.h"
#include "tools/gpu/graphics_slots.h"
#include "tools/image_ids.h"
#include "ui/root_element.h"
#include "ui/text/tooltip.h"

namespace {

constexpr int kGroupHeight = 66;
constexpr int kCardTextX = 584;
constexpr int kCardTextWidth = 216;

constexpr theme::Color kMisplacedText = 0xFFCC0C2D;
constexpr theme::Color kVacantText = 0xFF727171;

// What other modules find each item of a group by, and what its look is chosen by.
enum GPU_LAYOUT_KEY : UINT32 {
    kGroupKey = 0x11100,
    kCardBoxKey = 0x10006,
    kHintKey = 0x20016,
    kEmptyMisplacedKey = 0x20026,
    kEmptyKey = 0x20036,
    kNone = 0,
};

struct SlotLook {
    UINT16 Picture;
    theme::Color Text;
    UINT32 NameKey;
    UINT32 PictureKey;
    UINT32 CardKey;
    UINT32 TypeKey;
};

SlotLook LookOf(GPU_SLOT_STATE state) {
    switch (state) {
    case GPU_SLOT_EMPTY:
        return {image::kSlotEmpty, kVacantText, 0x20027, 0x20005, 0x20024, kNone};
    case GPU_SLOT_CARD:
        return {image::kSlotWithCard, theme::kText, 0x20007, 0x20001, 0x20004, 0x2000B};
    case GPU_SLOT_MISPLACED_CARD:
        return {image::kSlotWithMisplacedCard, kMisplacedText, 0x20017, 0x20011, 0x20014, 0x2001B};
    case GPU_SLOT_X1:
        return {image::kSlotNarrow, kVacantText, 0x20027, 0x20009, kNone, kNone};
    case GPU_SLOT_X4:
        return {image::kSlotFourLanes, kVacantText, 0x20027, 0x20008, kNone, kNone};
    case GPU_SLOT_X4_EMPTY:
        return {image::kSlotFourLanes, kVacantText, 0x20027, 0x20008, 0x20024, kNone};
    }
}

const CHAR16* NameOf(GpuVendor vendor) {
    switch (vendor) {
    case GpuVendor::kAmd:
        return u"AMD";
    case GpuVendor::kNvidia:
        return u"NVIDIA";
    case GpuVendor::kOther:
        return u"Other";
    }
}

// The hint stands under the pointer in a box that its text sizes; on leaving, it goes behind the page.
std::function<void(bool)> GpuHintTooltip(TextSource hint) {
    return [hint = std::move(hint)](bool entered) {
        constexpr int kBelowPointer = 25;
        CRootElement& root = CRootElement::GetInstance();
        CTooltip& tooltip = root.GetTooltip();
        CViewNode* node = tooltip.GetNode();
        if (!entered) {
            node->SendToBack();
            node->MarkDirty();
            return;
        }
        CViewNode* cursor = root.GetCursorNode();
        node->SetPosition({cursor->GetX(), cursor->GetY() + kBelowPointer});
        node->SetSize(115, 25);
        node->SetVisible(true);
        tooltip.SetText(hint());
        node->BringToFront();
        cursor->BringToFront();
    };
}

PAGE_ELEMENT BuildHintButton(size_t card_count) {
    const TextSource hint = card_count == 1 ? kStrGpuHintOneCard : kStrGpuHintTwoCards;
    return style::MenuButton(u"", [] {})
        .At(168, 17, 32, 32)
        .OnHover(GpuHintTooltip(hint))
        .Add(style::Picture(image::kSlotHint).At(7, 7, theme::kIconSize, theme::kIconSize));
}

// The slots' texts, added to every language of the driver's strings under new ids once a boot, as the slots are
// surveyed once a boot: other modules read them by those ids, and the page, built again at each showing, would
// otherwise add them again each time.
std::map<std::pair<size_t, std::u16string>, EFI_STRING_ID> gSlotStrings;

const StateReset kReset([] { gSlotStrings.clear(); });

EFI_STRING_ID SlotString(size_t slot, const std::u16string& text) {
    const auto known = gSlotStrings.find({slot, text});
    if (known != gSlotStrings.end()) {
        return known->second;
    }
    const EFI_STRING_ID id = AddStringAllLanguages(gEngineHiiHandle, text);
    if (id != kNoString) {
        gSlotStrings[{slot, text}] = id;
    }
    return id;
}

PAGE_ELEMENT BuildSlotGroup(size_t index, const GPU_SLOT_RECORD& slot, size_t card_count) {
    const SlotLook look = LookOf(slot.State);
    const auto text = [index](const std::u16string& line, theme::Color color) {
        return style::Text(SlotString(index, line)).Color(color);
    };
    PAGE_ELEMENT group(ElementKind::kPanel);
    const auto add = [](PAGE_ELEMENT& to, PAGE_ELEMENT element) { to.Add(element.Pinned()); };

    group.Key(kGroupKey).Size(kQuestionRowWidth, kGroupHeight);
    add(group, text(Format(u"Slot: PCIEX%d_%d", slot.Lanes, slot.Number), look.Text)
                   .Key(look.NameKey)
                   .Bold()
                   .At(16, 0, 148, kGroupHeight));
    // An empty label follows the name; its string is added in every language like the others. Its key is the
    // misplaced card's for such a slot and one of its own for all others, so it is red or grey, and it is built anew
    // whenever its group is shown.
    const bool misplaced = slot.State == GPU_SLOT_MISPLACED_CARD;
    PAGE_ELEMENT empty = text(u"", misplaced ? kMisplacedText : kVacantText)
                             .Key(misplaced ? kEmptyMisplacedKey : kEmptyKey)
                             .At(16, 0, 148, kGroupHeight);
    empty.Item()->Mark(ITEM_DIRTY_REBUILD);
    add(group, empty);
    if (misplaced) {
        add(group, BuildHintButton(card_count).Key(kHintKey));
    }
    add(group, style::Picture(look.Picture).Key(look.PictureKey).At(212, 5, 344, 56));
    if (slot.State != GPU_SLOT_X1) {
        PAGE_ELEMENT card(ElementKind::kPanel);
        card.Key(kCardBoxKey).At(kCardTextX, 0, kCardTextWidth, kGroupHeight);
        if (slot.Card) {
            add(card, text(Format(u"Card: %s GPU", NameOf(slot.Card->Vendor)), look.Text)
                          .Key(look.CardKey)
                          .At(0, 11, kCardTextWidth, 22));
            add(card, text(Format(u"Type: running at x%d Native", slot.Card->LinkWidth), look.Text)
                          .Key(look.TypeKey)
                          .At(0, 33, kCardTextWidth, 22));
        } else {
            add(card, text(u"NO VGA Card", look.Text).Key(look.CardKey).At(0, 0, kCardTextWidth, kGroupHeight));
        }
        add(group, card);
    }
    return group;
}

}  // namespace

void BuildGpuSurveyPage(SETUP_ITEM& list) {
    const GPU_SLOT_TABLE& table = DetectGraphicsSlots();
    for (size_t index = 0; index < table.Slots.size(); ++index) {
        AppendChildItem(list, BuildSlotGroup(index, table.Slots[index], table.CardCount));
    }
}
