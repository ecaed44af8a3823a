#include "tests/support/setup_test.h"

#include <algorithm>
#include <cstdlib>

#include "platform/color_escape.h"
#include "setup/style.h"
#include "ui/controls/option_list.h"
#include "ui/input/input_manager.h"

namespace {

constexpr int kMostRows = 200;

std::string TextOf(const SETUP_ITEM& item) {
    return item.Value.AsText() && item.Kind != ElementKind::kEditBox ? ToUtf8(*item.Value.AsText()) : "";
}

std::vector<std::string> RowsOf(const SETUP_ITEM& item) {
    std::vector<std::string> rows;
    if (const auto* options = std::get_if<UI_DATA_OPTIONS>(&item.Data)) {
        std::ranges::transform(options->Rows, std::back_inserter(rows), ToUtf8);
    }
    return rows;
}

void CollectVisible(const SETUP_ITEM& item, std::vector<const SETUP_ITEM*>& items) {
    if (item.Widget && item.Node()->IsVisible()) {
        items.push_back(&item);
        for (const ItemRef& child : item.Children) {
            CollectVisible(*child, items);
        }
    }
}

std::vector<const SETUP_ITEM*> VisibleItems() {
    std::vector<const SETUP_ITEM*> items;
    if (gRun.ShownPage) {
        CollectVisible(*gRun.ShownPage, items);
    }
    return items;
}

const SETUP_ITEM& ValueItem(const SETUP_ITEM& prompt) {
    return *prompt.Parent->Children.back();
}

}  // namespace

std::string ToUtf8(std::u16string_view text) {
    std::string utf8;
    for (const char16_t unit : StripColorEscapes(text)) {
        const int following = unit < 0x80 ? 0 : unit < 0x800 ? 1 : 2;
        constexpr unsigned kLead[] = {0, 0xC0, 0xE0};
        utf8 += static_cast<char>(kLead[following] | unit >> 6 * following);
        for (int i = following; i-- > 0;) {
            utf8 += static_cast<char>(0x80 | (unit >> 6 * i & 0x3F));
        }
    }
    return utf8;
}

void SetupTest::EnterSetup() {
    ASSERT_TRUE(PowerOnIntoSetup());
    WaitForPage();
}

void SetupTest::WaitForPage() {
    ASSERT_TRUE(machine.processor.RunUntil([] { return gRun.CurrentPage || gRun.ModalDialog; }));
    Settle();
}

void SetupTest::Settle() {
    // Longer than any page transition or scroll.
    constexpr auto kAnimationTime = 450ms;
    machine.processor.RunUntil([this] { return machine.keyboard.drained() && pointer->drained(); });
    machine.processor.RunFor(10ms);
    machine.processor.RunUntil([] { return !CAnimationManager::GetInstance().IsAnimating(); }, kAnimationTime);
    machine.processor.RunFor(5ms);
}

void SetupTest::Press(Key key, int times) {
    while (times-- > 0) {
        machine.keyboard.Press(key);
        Settle();
    }
}

void SetupTest::Type(std::u16string_view text) {
    for (const CHAR16 character : text) {
        Press(character);
    }
}

void SetupTest::MoveTo(const SETUP_ITEM& item) {
    const UI_RECT bounds = item.Node()->GetBounds();
    pointer->MoveTo(bounds.Left + bounds.Width() / 2, bounds.Top + bounds.Height() / 2);
    Settle();
}

void SetupTest::Click(int x, int y) {
    pointer->Click(x, y);
    Settle();
}

void SetupTest::Click(const SETUP_ITEM& item) {
    ASSERT_TRUE(item.Widget);
    const NodeWatch focus_trail = std::exchange(gLastFocusedNode, item.Node());
    item.Node()->SendMessageToAncestors(UI_MSG_REVEAL_FOCUSED);
    gLastFocusedNode = focus_trail;
    const UI_RECT bounds = item.Node()->GetBounds();
    Click(bounds.Left + bounds.Width() / 2, bounds.Top + bounds.Height() / 2);
}

void SetupTest::Click(std::string_view text) {
    for (const SETUP_ITEM* item : VisibleItems()) {
        const std::vector<std::string> rows = RowsOf(*item);
        const auto row = std::ranges::find(rows, text);
        if (item->Kind == ElementKind::kOptionList && row != rows.end()) {
            const CViewNode* inner = item->Widget->GetContentNode();
            const int height = inner->GetHeight() / static_cast<int>(rows.size());
            return Click(inner->GetAbsoluteX() + inner->GetWidth() / 2,
                         inner->GetAbsoluteY() + static_cast<int>(row - rows.begin()) * height + height / 2);
        }
    }
    Click(Find(text));
}

std::vector<std::string> SetupTest::Texts() {
    std::vector<std::string> texts;
    for (const SETUP_ITEM* item : VisibleItems()) {
        if (item->Kind == ElementKind::kOptionList) {
            std::ranges::copy(RowsOf(*item), std::back_inserter(texts));
        } else if (std::string text = TextOf(*item); !text.empty()) {
            texts.push_back(std::move(text));
        }
    }
    return texts;
}

bool SetupTest::Shows(std::string_view text) {
    return std::ranges::count(Texts(), text) != 0;
}

const SETUP_ITEM& SetupTest::Find(std::string_view text) {
    const std::vector<const SETUP_ITEM*> items = VisibleItems();
    const auto found = std::find_if(items.rbegin(), items.rend(), [text](auto* item) { return TextOf(*item) == text; });
    if (found == items.rend()) {
        ADD_FAILURE() << "no \"" << text << "\" among " << testing::PrintToString(Texts());
        static const SETUP_ITEM kNothing(ElementKind::kLabel);
        return kNothing;
    }
    return **found;
}

std::string SetupTest::Focused() {
    const SETUP_ITEM* item = gRun.ShownPage ? FindFocusedItem(*gRun.ShownPage) : nullptr;
    if (!item) {
        return "";
    }
    const bool is_value = item->Kind != ElementKind::kButton && item->Parent->Kind == ElementKind::kPanel;
    return TextOf(is_value ? *item->Parent->Children.front() : *item);
}

bool SetupTest::ShowsButton(std::string_view text) {
    return std::ranges::any_of(
        VisibleItems(), [text](auto* item) { return item->Kind == ElementKind::kButton && TextOf(*item) == text; });
}

void SetupTest::Open(std::initializer_list<std::string_view> path) {
    for (const std::string_view step : path) {
        // Tabs come first among the items, and the monitor has headings of the same texts.
        const std::vector<const SETUP_ITEM*> items = VisibleItems();
        const auto button = std::ranges::find_if(
            items, [step](auto* item) { return item->Kind == ElementKind::kButton && TextOf(*item) == step; });
        ASSERT_NE(button, items.end()) << "no " << step << " among " << testing::PrintToString(Texts());
        Click(**button);
    }
}

void SetupTest::Select(std::string_view prompt) {
    if (Focused() != prompt) {
        Press(SCAN_HOME);
    }
    for (int row = 0; row < kMostRows && Focused() != prompt; ++row) {
        const CViewNode* before = CFocusManager::GetInstance().GetFocused();
        Press(SCAN_DOWN);
        if (CFocusManager::GetInstance().GetFocused() == before) {
            break;
        }
    }
    ASSERT_EQ(Focused(), prompt) << testing::PrintToString(Texts());
}

void SetupTest::Choose(std::string_view prompt, std::string_view option) {
    ASSERT_NO_FATAL_FAILURE(Select(prompt));
    const std::vector<std::string> rows = RowsOf(ValueItem(Find(prompt)));
    const auto row = std::ranges::find(rows, option);
    ASSERT_NE(row, rows.end()) << testing::PrintToString(rows);
    Press(kEnter);
    Press(SCAN_HOME);
    Press(SCAN_DOWN, static_cast<int>(row - rows.begin()));
    Press(kEnter);
}

void SetupTest::Enter(std::string_view prompt, std::u16string_view value) {
    ASSERT_NO_FATAL_FAILURE(Select(prompt));
    Type(value);
    Press(kEnter);
}

std::string SetupTest::ValueOf(std::string_view prompt) {
    const SETUP_ITEM& label = Find(prompt);
    if (!label.Parent) {
        return "";
    }
    const SETUP_ITEM& value = ValueItem(label);
    if (value.Kind == ElementKind::kEditBox) {
        return ToUtf8(GetFieldText(value));
    }
    const UI_VALUE& shown = value.Widget->GetShownValue();
    return value.Kind == ElementKind::kDropDown ? RowsOf(value).at(*shown.AsInteger())
                                                : ToUtf8(ValueToText(shown, value.ValueKind).value_or(u""));
}

void SetupTest::SaveAndReset() {
    Press(SCAN_F10);
    machine.keyboard.Press(kEnter);
    ASSERT_TRUE(machine.processor.RunToEnd());
    ASSERT_EQ(machine.processor.reset, EfiResetWarm);
}

void SetupTest::Restart() {
    PowerCycle();
    pointer.emplace();
}

void SetupTest::SavePicture(const std::string& name) {
    if (const char* folder = std::getenv("SCENE_PICTURES")) {
        machine.display.SavePng(std::string(folder) + "/" + name + ".png");
    }
}
