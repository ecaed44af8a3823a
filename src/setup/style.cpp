#include "setup/style.h"

#include <algorithm>

#include "setup/image_ids.h"
#include "setup/items/item_tree.h"
#include "ui/controls/button.h"
#include "ui/controls/edit_box.h"
#include "ui/controls/look.h"
#include "ui/controls/slider.h"
#include "ui/image_ids.h"
#include "ui/scale.h"
#include "ui/text/text_element.h"

namespace style {
namespace {

constexpr int kFontPageTitle = 18;
constexpr int kTabHeight = 29;
constexpr int kTabPadding = 16;
constexpr int kUnderlineHeight = 3;
// Wider than any button that follows its text.
constexpr int kLongestLabel = 760;
constexpr int kIconButtonInset = 4;
constexpr int kIconButtonTextX = 2;

// Decoration lets the pointer through to what it lies on.
PAGE_ELEMENT Inert(ElementKind kind) {
    return PAGE_ELEMENT(kind).Prepare([](CControl& widget) { widget.GetNode()->SetInteractive(false); });
}

PAGE_ELEMENT Label(TextSource text, int font, UI_ALIGNMENT vertical = UI_ALIGN_CENTER) {
    return Inert(ElementKind::kLabel).Text(text).Font(font).With({{UI_ATTR_TEXT_VERTICAL_ALIGN, vertical}});
}

// In the body text; a button's own label would be larger, and centred.
PAGE_ELEMENT CaptionedButton(TextSource text, Action action) {
    return PAGE_ELEMENT(ElementKind::kButton)
        .With(kFlatButtonLook)
        .Text(text)
        .Font(theme::kFontBody)
        .OnActivate(std::move(action));
}

// Its text starts where the button does.
PAGE_ELEMENT FlatButton(TextSource text, Action action) {
    return CaptionedButton(text, std::move(action)).Align(UI_ALIGN_START);
}

PAGE_ELEMENT FittedButton(TextSource text, Action action, int height) {
    return FlatButton(text, std::move(action))
        .With({{UI_ATTR_HEIGHT, height}, {UI_ATTR_FIT_TO_LABEL, true}, {UI_ATTR_LABEL_WIDTH, kLongestLabel}});
}

PAGE_ELEMENT Field(ElementKind kind) {
    return PAGE_ELEMENT(kind).With({{UI_ATTR_HEIGHT, theme::kFieldHeight}});
}

bool RefuseUnprintable(CONTROL_EVENT& event) {
    const UINT64* character = event.Value.AsInteger();
    if (character && event.Action != SETUP_ACTION_BACKSPACE && (*character < u' ' || *character > u'~')) {
        event.Value = UI_VALUE::FromInteger(CEditBox::kRefusedCharacter);
    }
    return true;
}

}  // namespace

PAGE_ELEMENT Page() {
    return PAGE_ELEMENT(ElementKind::kSlidingPage).FullScreen().Background(theme::kBackdrop);
}

PAGE_ELEMENT ToolPage(TextSource title, UINT16 icon) {
    return Page().Add({
        Picture(image::kToolHeaderBackground).At(0, 0, kDesignWidth, kToolHeaderHeight),
        Picture(icon).At(24, 20, theme::kLargeIconSize, theme::kLargeIconSize),
        Title(title).At(72, 16, 780, 40).Font(22),
        Picture(image::kBrandWordmark).At(916, 26, 84, 20),
    });
}

PAGE_ELEMENT Dialog(int band_top, int band_height) {
    // Every dialog of setup dims what it covers by the same shade, light enough to show where the user came from.
    constexpr theme::Color kShade = 0x46000000;
    return Page().Overlay().Background(kShade).Add({
        Block(theme::kDialogBand).At(0, band_top, kDesignWidth, band_height),
        Block(theme::kAccent).At(0, band_top, kDesignWidth, 2),
    });
}

PAGE_ELEMENT Group() {
    return PAGE_ELEMENT(ElementKind::kPage);
}

PAGE_ELEMENT Card(theme::Color surface) {
    return Group()
        .With({{UI_ATTR_DRAW_FILL, true}})
        .Prepare([surface](CControl& card) {
            card.SetInset(0);
            card.SetCornerRadius(theme::kCardRadius);
            card.SetFillColor(surface);
        })
        .With({
            {UI_ATTR_FILL_COLOR_NORMAL, surface},
            {UI_ATTR_FILL_COLOR_FOCUSED, surface},
            {UI_ATTR_FILL_COLOR_HOVER, surface},
        });
}

PAGE_ELEMENT Column(int spacing) {
    return PAGE_ELEMENT(ElementKind::kVerticalList).With({{UI_ATTR_ITEM_SPACING, spacing}});
}

PAGE_ELEMENT Row(int spacing) {
    return PAGE_ELEMENT(ElementKind::kHorizontalList).With({{UI_ATTR_ITEM_SPACING, spacing}});
}

PAGE_ELEMENT Title(TextSource text) {
    return Label(text, kFontPageTitle).Bold();
}

PAGE_ELEMENT Heading(TextSource text) {
    return Label(text, theme::kFontHeading).Bold();
}

PAGE_ELEMENT Text(TextSource text) {
    return Label(text, theme::kFontBody);
}

PAGE_ELEMENT Caption(TextSource text) {
    return Label(text, theme::kFontSmall).Color(theme::kTextSecondary);
}

PAGE_ELEMENT Paragraph(TextSource text) {
    return Label(text, theme::kFontBody, UI_ALIGN_START);
}

PAGE_ELEMENT Picture(UINT16 image) {
    return Inert(ElementKind::kPicture).With({{UI_ATTR_IMAGE_ID, image}});
}

PAGE_ELEMENT Block(theme::Color color) {
    return Inert(ElementKind::kPicture).Background(color);
}

PAGE_ELEMENT Divider(int x, int y, int width) {
    // A screen lower than the design grid would scale one row down to none.
    return Block(theme::kDivider).At(x, y).Width(width).Prepare([](CControl& line) { line.GetNode()->SetHeight(1); });
}

PAGE_ELEMENT ListSeparator(int x, int y, int width) {
    constexpr theme::Color kSeparator = 0xFF777777;
    return Block(kSeparator).At(x, y + 4).Width(width).Prepare([](CControl& line) { line.GetNode()->SetHeight(1); });
}

PAGE_ELEMENT Button(TextSource text, Action action) {
    return CaptionedButton(text, std::move(action))
        .Size(kButtonWidth, kButtonHeight)
        .Prepare(ShapeButtonBox)
        .With(kButtonBoxLook);
}

// Amber is the mark of the focus, so the button is filled with it only while it has that.
PAGE_ELEMENT PrimaryButton(TextSource text, Action action) {
    return Button(text, std::move(action))
        .Bold()
        .With({
            {UI_ATTR_FILL_COLOR_FOCUSED, theme::kAccent},
            {UI_ATTR_FILL_COLOR_HOVER_FOCUSED, theme::kAccentBright},
            {UI_ATTR_COLOR_FOCUSED, theme::kTextOnAccent},
            {UI_ATTR_COLOR_HOVER_FOCUSED, theme::kTextOnAccent},
        });
}

PAGE_ELEMENT IconButton(Icon icon, TextSource text, Action action) {
    return FittedButton(text, std::move(action), theme::kFieldHeight)
        .Font(theme::kFontSmall)
        .With({
            {UI_ATTR_CONTENT_X, kIconButtonInset},
            {UI_ATTR_ICON_LAYOUT, ICON_BEFORE_LABEL},
            {UI_ATTR_TEXT_X, kIconButtonTextX},
            {UI_ATTR_EXTRA_IMAGE_ID_1, icon.Normal},
            {UI_ATTR_EXTRA_IMAGE_ID_2, icon.Active},
            {UI_ATTR_EXTRA_IMAGE_ID_3, icon.Active},
            {UI_ATTR_EXTRA_IMAGE_ID_4, icon.Active},
        });
}

// A fitted width ends where the caption's node does. The caption's inset stands in for its x, and it keeps room free
// at its end as wide as the content's inset on both sides, less the inset's own room there, so that the box reaches
// past the text.
PAGE_ELEMENT ToolButton(Icon icon, TextSource text, Action action) {
    return IconButton(icon, text, std::move(action)).With({{UI_ATTR_TEXT_X, 0}}).Prepare([](CControl& button) {
        CTextElement& caption = static_cast<CButton&>(button).GetTextElement();
        caption.SetInset(ScaleX(kIconButtonTextX), 0);
        caption.SetWidthReduction(2 * ScaleX(kIconButtonInset) - ScaleX(kIconButtonTextX));
    });
}

// A latched button has its disabled look, which here is that of the selected tab.
PAGE_ELEMENT TabButton(TextSource text, Action action) {
    return FittedButton(text, std::move(action), kTabHeight)
        .Font(kFontPageTitle)
        .Color(theme::kTextSecondary)
        .Prepare([](CControl& tab) {
            // A fitted button is as wide as its caption's node: the padding is the caption's own.
            static_cast<CButton&>(tab).GetTextElement().SetInset(ScaleX(kTabPadding), 0);
        })
        .With({{UI_ATTR_COLOR_DISABLED, theme::kAccent}, {UI_ATTR_BACKGROUND_DISABLED, theme::kPanel}})
        .Add(Block(theme::kAccent).At(0, kTabHeight - kUnderlineHeight, kLongestLabel, kUnderlineHeight).Hidden());
}

void SelectTab(SETUP_ITEM& tab, bool selected) {
    SetItemVisible(*tab.Children.front(), selected);
    if (tab.Widget) {
        tab.Widget->SetLatched(selected);
        tab.Widget->UpdateVisualState();
    }
}

PAGE_ELEMENT MenuButton(TextSource text, Action action) {
    return FlatButton(text, std::move(action))
        .With({{UI_ATTR_HEIGHT, theme::kRowHeight}, {UI_ATTR_TEXT_X, theme::kFieldPadding}});
}

PAGE_ELEMENT Tile(UINT16 id, Action action) {
    return Button(u"", std::move(action))
        .Prepare([id](CControl& tile) { tile.GetNode()->SetId(id); })
        .With({
            {UI_ATTR_FILL_COLOR_NORMAL, theme::kCard},
            {UI_ATTR_FILL_COLOR_HOVER, theme::kButton},
            {UI_ATTR_BORDER_COLOR_NORMAL, theme::kDivider},
        });
}

PAGE_ELEMENT PictureButton(const StateImages& images, Action action) {
    return PAGE_ELEMENT(ElementKind::kButton)
        .With(kFlatButtonLook)
        .With({
            {UI_ATTR_IMAGE_ID, images.Normal},
            {UI_ATTR_HOVER_IMAGE_ID, images.Hover},
            {UI_ATTR_FOCUSED_IMAGE_ID, images.Focused},
            {UI_ATTR_HOVER_FOCUSED_IMAGE_ID, images.Focused},
        })
        .OnActivate(std::move(action));
}

PAGE_ELEMENT EditBox() {
    return Field(ElementKind::kEditBox);
}

// The box of a field, in the body size.
PAGE_ELEMENT DropDown() {
    constexpr int kArrowSize = 24;
    return Field(ElementKind::kDropDown)
        .Font(theme::kFontBody)
        .Prepare([](CControl& box) {
            box.SetInset(0);
            box.SetCornerRadius(theme::kCornerRadius);
        })
        .With(kFieldBoxLook)
        .With({{UI_ATTR_BUTTON_WIDTH, kArrowSize}, {UI_ATTR_BUTTON_HEIGHT, kArrowSize}});
}

PAGE_ELEMENT Switch() {
    return Field(ElementKind::kSlider)
        .Width(kSwitchWidth)
        .Font(theme::kFontSmall)
        .With({{UI_ATTR_SWITCH_LABELS, SWITCH_LABELS_ON_OFF}});
}

PAGE_ELEMENT ProgressBar() {
    return Field(ElementKind::kProgressBar);
}

PAGE_ELEMENT Clock(bool with_icon) {
    PAGE_ELEMENT clock = PAGE_ELEMENT(ElementKind::kClock)
                             .With({
                                 {UI_ATTR_COLOR, theme::kText},
                                 {UI_ATTR_COLOR_FOCUSED, theme::kAccent},
                                 {UI_ATTR_COLOR_DISABLED, theme::kTextDisabled},
                                 {UI_ATTR_COLOR_HOVER, theme::kAccentBright},
                                 {UI_ATTR_COLOR_HOVER_FOCUSED, theme::kAccentBright},
                             });
    if (with_icon) {
        clock.With({{UI_ATTR_EXTRA_IMAGE_ID_1, image::kClockSettings}});
    }
    return clock;
}

PAGE_ELEMENT TextField(std::u16string& text, UINT16 max_length) {
    return EditBox()
        .With({{UI_ATTR_COMMIT_WHEN_LEAVING, true}, {UI_ATTR_FREE_TEXT, true}})
        .Data([max_length] { return UI_DATA_TEXT_LIMITS{0, max_length}; })
        .Text([&text] { return text; })
        .OnChange([&text](const UI_VALUE& value) { text = value.AsText() ? *value.AsText() : u""; });
}

PAGE_ELEMENT NumberField(UINT16& number, UINT16 minimum, UINT16 maximum) {
    return EditBox()
        .With({{UI_ATTR_COMMIT_WHEN_LEAVING, true}})
        .Data([=] { return UI_DATA_RANGE{minimum, maximum, 1, UI_BASE_UNSIGNED}; })
        .Value(UI_VALUE_UINT16, [&number] { return UI_VALUE::FromInteger(number); })
        .OnNumber([&number, maximum](UINT64 value) { number = static_cast<UINT16>(std::min<UINT64>(value, maximum)); });
}

PAGE_ELEMENT PasswordField(UINT16 max_length) {
    return EditBox()
        .Data([max_length] { return UI_DATA_TEXT_LIMITS{0, max_length}; })
        .Value(UI_VALUE_PASSWORD, [] { return UI_VALUE::FromText(u""); })
        .OnEvent(RefuseUnprintable);
}

PAGE_ELEMENT PasswordField(UINT16 max_length, std::u16string& committed) {
    return PasswordField(max_length)
        .With({{UI_ATTR_COMMIT_WHEN_LEAVING, true}})
        .Prepare([](CControl& control) { static_cast<CEditBox&>(control).SetReportsPassword(true); })
        .OnEvent([&committed](CONTROL_EVENT& event) {
            if (const std::u16string* text = event.Value.AsText(); text && event.Action == CONTROL_ACTION_ACTIVATE) {
                Wipe(committed);
                committed = *text;
                return true;
            }
            return RefuseUnprintable(event);
        });
}

PAGE_ELEMENT List(std::function<std::vector<std::u16string>()> rows) {
    return PAGE_ELEMENT(ElementKind::kOptionList)
        .Font(theme::kFontBody)
        .With({{UI_ATTR_LIST_AUTO_HEIGHT, false}})
        .Data([rows = std::move(rows)] { return UI_DATA_OPTIONS{rows(), std::nullopt}; });
}

}  // namespace style

std::u16string GetFieldText(const SETUP_ITEM& field) {
    return std::u16string(field.Widget ? field.WidgetAs<CEditBox>()->GetEditText() : u"");
}
