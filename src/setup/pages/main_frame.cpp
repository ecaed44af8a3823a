#include "setup/pages/main_frame.h"

#include <functional>
#include <memory>

#include "setup/image_ids.h"
#include "setup/items/item_tree.h"
#include "setup/plugins.h"
#include "setup/style.h"
#include "string_ids.h"
#include "ui/containers/pack_layout.h"
#include "ui/containers/page_container.h"
#include "ui/event_listener.h"
#include "ui/root_element.h"
#include "ui/scale.h"
#include "ui/text/tooltip.h"

namespace {

constexpr UINT32 kLedButtonKey = 0x7816;
constexpr int kToolButtonsHeight = 20;
constexpr int kToolButtonHeight = 18;

// Its popup opens under the button.
PAGE_ELEMENT PopupButton(style::Icon icon, TextSource text, const Plug<void(const SETUP_ITEM&)>& show_popup) {
    PAGE_ELEMENT button = style::ToolButton(icon, text, nullptr);
    return button.OnActivate([item = button.Item(), &show_popup] { show_popup(*item); });
}

// The LED hint is a whole table of modes: it stands left of the button and under it, where it hides no other button.
void ShowLedHint(const SETUP_ITEM& button, bool entered) {
    constexpr int kOffsetLeft = 300;
    constexpr int kGapBelow = 3;
    constexpr int kWidth = 295;
    CTooltip& tooltip = CRootElement::GetInstance().GetTooltip();
    if (!entered) {
        return tooltip.Hide();
    }
    // The box is as high as its lines, in every language.
    tooltip.SetText(TextSource(kStrLedHint)(), ScaleX(kWidth));
    CViewNode* node = tooltip.GetNode();
    const UI_RECT anchor = button.Node()->GetBounds();
    node->SetPosition({anchor.Left - ScaleX(kOffsetLeft), anchor.Bottom + ScaleY(kGapBelow)});
    node->ConstrainToClipAncestor();
    node->SetVisible(true);
    node->BringToFront();
    CRootElement::GetInstance().GetCursorNode()->BringToFront();
}

// The short hints of the header stand under the pointer. Near the screen's edge the language and Pinlist hints stay
// where they were, and the search hint moves left.
enum class NearTheEdge { kStay, kMoveLeft };

std::function<void(bool)> HeaderHint(TextSource text, NearTheEdge near_the_edge) {
    return [text = std::move(text), near_the_edge](bool entered) {
        constexpr int kWidth = 115;
        constexpr int kBelowPointer = 32;
        CRootElement& root = CRootElement::GetInstance();
        CTooltip& tooltip = root.GetTooltip();
        if (!entered) {
            return tooltip.Hide();
        }
        CViewNode* node = tooltip.GetNode();
        CViewNode* cursor = root.GetCursorNode();
        const int x = cursor->GetX();
        const int y = cursor->GetY();
        const bool fits = x + ScaleX(kWidth) < root.GetScreenWidth() && y + ScaleY(57) < root.GetScreenHeight();
        if (fits || near_the_edge == NearTheEdge::kMoveLeft) {
            node->SetPosition({fits ? x : root.GetScreenWidth() - ScaleX(kWidth + 10), y + ScaleY(kBelowPointer)});
            node->SetVisible(true);
            // The text sizes the box to itself; a box wider than the room left of the edge is moved in, so that its
            // words are not cut off there.
            tooltip.SetText(text());
            node->ConstrainToClipAncestor();
        }
        node->BringToFront();
        cursor->BringToFront();
    };
}

PAGE_ELEMENT BuildToolButtons(MainPage page) {
    const SETUP_PLUGINS& tools = gSetupPlugins;
    PAGE_ELEMENT row = style::Row(2).With({{UI_ATTR_NO_WRAP, true}});
    row.Add(
        PopupButton({image::kLanguageIcon, image::kLanguageIconActive}, kStrOwnLanguageName, tools.ShowLanguagePopup)
            .OnHover(HeaderHint(kStrLanguageHint, NearTheEdge::kStay)));
    if (page == MainPage::kAdvanced) {
        row.Add({
            style::ToolButton({image::kPinIcon, image::kPinIconActive}, kStrPinlistButton, tools.OpenPinlistPage)
                .OnHover(HeaderHint(kStrPinlistHint, NearTheEdge::kStay)),
            style::ToolButton({image::kFanIcon, image::kFanIconActive}, kStrFanButton, tools.OpenSorelFanPage)
                .Tooltip(kStrFanHint),
        });
    }
    PAGE_ELEMENT led = PopupButton({image::kLedIcon, image::kLedIconActive}, kStrLedButton, tools.ShowLedPopup);
    led.OnHover([item = led.Item()](bool entered) { ShowLedHint(*item, entered); }).Key(kLedButtonKey);
    row.Add({
        style::ToolButton({image::kWizardIcon, image::kWizardIconActive}, kStrWizardButton, tools.OpenTuningWizard)
            .OnHover(HeaderHint(kStrWizardHint, NearTheEdge::kStay)),
        style::ToolButton({image::kSearchIcon, image::kSearchIconActive}, kStrSearchButton, tools.OpenSearchPage)
            .OnHover(HeaderHint(kStrSearch, NearTheEdge::kMoveLeft)),
        led,
    });
    for (const ItemRef& button : row.Item()->Children) {
        SetItemAttributes(*button, {{UI_ATTR_HEIGHT, kToolButtonHeight}});
    }
    return row;
}

PAGE_ELEMENT BuildFaqPanel() {
    return style::Card(theme::kDialogBand)
        .Hidden()
        .Add(style::Paragraph(kStrFaqText).At(16, 172, 172, 60).Font(theme::kFontCaption));
}

// Few users ever open the panel, so its code is decoded when it first shows, not with every page that has the button.
void AddFaqCode(SETUP_ITEM& panel) {
    const PAGE_ELEMENT code = style::Picture(image::kFaqCode).At(26, 16, 148, 148);
    AppendChildItem(panel, code);
    RefreshItemTree(*code.Item());
}

// The panel shows while the pointer is over the button, and from a click until the focus moves on.
PAGE_ELEMENT BuildFaqButton(SETUP_ITEM* panel) {
    const auto show = [panel, code_added = std::make_shared<bool>(false)](bool shown) {
        if (shown && !std::exchange(*code_added, true)) {
            AddFaqCode(*panel);
        }
        SetItemVisible(*panel, shown);
    };
    return style::ToolButton({image::kFaqIcon, image::kFaqIconActive}, kStrSearchOnFaq, [show] { show(true); })
        .OnHover(show);
}

// A button that fits its caption is widened again whenever it fits a caption narrower than `width`.
std::function<void(CControl&)> KeepAtLeast(int width) {
    return [least = ScaleX(width)](CControl& button) {
        CViewNode* node = button.GetNode();
        node->AddListener(UI_EVENT_WIDTH, [node, least] {
            if (node->GetWidth() < least) {
                node->SetWidth(least);
            }
        });
    };
}

// Stretching the background to the bar is a filter pass of its own in the first frame. The build stores the picture
// stretched to the Advanced page's bar on the design grid, where the pixels come out the same; other bars and screens
// stretch the source.
image::SetupImage HeaderBackground(int height) {
    constexpr int kStretchedHeight = 75;
    const bool design_grid = ScaleX(kDesignWidth) == kDesignWidth && ScaleY(kDesignHeight) == kDesignHeight;
    return design_grid && height == kStretchedHeight ? image::kAdvancedHeaderBackground : image::kHeaderBackground;
}

}  // namespace

PAGE_ELEMENT BuildHeaderBar(MainPage page, int height) {
    return style::Group()
        .At(0, 0, kDesignWidth, height)
        .With({{UI_ATTR_NAVIGATION_MODE, PAGE_NAV_ROW_EXIT_BOTH}})
        .Add({
            style::Picture(HeaderBackground(height)).At(0, 0, kDesignWidth, height),
            style::Picture(image::kBrandMark).At(18, 8, 28, 28),
            style::Picture(image::kBrandWordmark).At(54, 12, 84, 20),
            style::Heading(page == MainPage::kAdvanced ? kStrAdvancedModeTitle : kStrVexoModeTitle).At(216, 8, 600, 28),
            style::Clock(true).At(18, 43, 170, 36).OnActivate(gSetupPlugins.OpenDateTimeDialog),
            BuildToolButtons(page).At(208, 46, 816, kToolButtonsHeight),
        });
}

PAGE_ELEMENT BuildBottomBar(std::initializer_list<PAGE_ELEMENT> buttons, std::optional<BarButtonSize> size) {
    constexpr int kBarHeight = 29;
    const PAGE_ELEMENT faq = BuildFaqPanel().At(816, -244, 200, 236);
    const int button_height = size ? size->Height : theme::kFieldHeight;
    PAGE_ELEMENT row = PAGE_ELEMENT(ElementKind::kPanel)
                           .At(0, (kBarHeight - button_height + 1) / 2, kDesignWidth, button_height)
                           .With({{UI_ATTR_PLACEMENT_MODE, PLACEMENT_FROM_BOTTOM_RIGHT}})
                           .Add(buttons)
                           .Add(BuildFaqButton(faq.Item()));
    if (size) {
        for (const ItemRef& button : row.Item()->Children) {
            SetItemAttributes(*button, {{UI_ATTR_HEIGHT, size->Height}, {UI_ATTR_FONT_SIZE, size->Font}});
            PAGE_ELEMENT(button).Prepare(KeepAtLeast(size->Width));
        }
    }
    return style::Group()
        .At(0, 708, kDesignWidth, kDesignHeight - 708)
        .With({{UI_ATTR_NAVIGATION_MODE, PAGE_NAV_ROW_EXIT_BOTH}})
        .Add({
            style::Block(theme::kBar).At(0, 0, kDesignWidth, kBarHeight),
            style::Divider(0, 0, kDesignWidth),
            row,
            style::Caption(kStrVersionLine).At(0, 30, kDesignWidth, 24).Font(theme::kFontBody).Align(UI_ALIGN_CENTER),
            faq,
        });
}

const SETUP_ITEM* FindLedButton(const SETUP_ITEM& page) {
    return FindItemByKey(page, kLedButtonKey);
}
