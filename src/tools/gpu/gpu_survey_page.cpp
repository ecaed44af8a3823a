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

struct SlotLook {
    UINT16 Picture;
    theme::Color Text;
};

SlotLook LookOf(GPU_SLOT_STATE state) {
    constexpr theme::Color kMisplacedText = 0xFFCC0C2D;
    constexpr theme::Color kVacantText = 0xFF727171;
    switch (state) {
    case GPU_SLOT_EMPTY:
        return {image::kSlotEmpty, kVacantText};
    case GPU_SLOT_CARD:
        return {image::kSlotWithCard, theme::kText};
    case GPU_SLOT_MISPLACED_CARD:
        return {image::kSlotWithMisplacedCard, kMisplacedText};
    case GPU_SLOT_X1:
        return {image::kSlotNarrow, kVacantText};
    case GPU_SLOT_X4:
    case GPU_SLOT_X4_EMPTY:
        return {image::kSlotFourLanes, kVacantText};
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
    const auto text = [&look, index](const std::u16string& line) {
        return style::Text(SlotString(index, line)).Color(look.Text);
    };
    PAGE_ELEMENT group(ElementKind::kPanel);
    const auto add = [&group](PAGE_ELEMENT element) { group.Add(element.Pinned()); };

    group.Size(kQuestionRowWidth, kGroupHeight);
    add(text(Format(u"Slot: PCIEX%d_%d", slot.Lanes, slot.Number)).Bold().At(16, 0, 148, kGroupHeight));
    // An empty label of the slot's colour follows the name; its string is added in every language like the others.
    add(text(u"").At(16, 0, 148, kGroupHeight));
    if (slot.State == GPU_SLOT_MISPLACED_CARD) {
        add(BuildHintButton(card_count));
    }
    add(style::Picture(look.Picture).At(212, 5, 344, 56));
    if (slot.Card) {
        add(text(Format(u"Card: %s GPU", NameOf(slot.Card->Vendor))).At(kCardTextX, 11, kCardTextWidth, 22));
        add(text(Format(u"Type: running at x%d Native", slot.Card->LinkWidth)).At(kCardTextX, 33, kCardTextWidth, 22));
    } else if (slot.State != GPU_SLOT_X1) {
        add(text(u"NO VGA Card").At(kCardTextX, 0, kCardTextWidth, kGroupHeight));
    }
    add(style::Divider(0, kGroupHeight - 1, kQuestionRowWidth));
    return group;
}

}  // namespace

void BuildGpuSurveyPage(SETUP_ITEM& list) {
    const GPU_SLOT_TABLE& table = DetectGraphicsSlots();
    for (size_t index = 0; index < table.Slots.size(); ++index) {
        AppendChildItem(list, BuildSlotGroup(index, table.Slots[index], table.CardCount));
    }
}
