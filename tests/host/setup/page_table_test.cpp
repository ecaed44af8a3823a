#include "platform/print.h"
#include "platform/scope.h"
#include "setup/image_ids.h"
#include "setup/items/item_tree.h"
#include "setup/pages/confirm_dialog.h"
#include "setup/plugins.h"
#include "setup/style.h"
#include "tests/support/setup_test.h"
#include "ui/controls/button.h"
#include "ui/controls/label.h"
#include "ui/root_element.h"
#include "ui/scale.h"
#include "ui/text/text_element.h"

namespace {

using PageTableTest = SetupTest;

TEST_F(PageTableTest, AttributesScaleByTheirDirection) {
    const ScopedValue x(gScaleX, 1280.0F / kDesignWidth);
    const ScopedValue y(gScaleY, 1024.0F / kDesignHeight);
    std::vector<int> values;
    for (const UI_ATTRIBUTE& attribute : BuildAttributeList({{UI_ATTR_X, -100},
                                                             {UI_ATTR_Y, 100},
                                                             {UI_ATTR_FONT_SIZE, 18},
                                                             {UI_ATTR_ITEM_SPACING, 10},
                                                             {UI_ATTR_IMAGE_ID, 100},
                                                             {UI_ATTR_HEIGHT, 30},
                                                             {UI_ATTR_MAX_HEIGHT, 30},
                                                             {UI_ATTR_LABEL_Y, 30},
                                                             {UI_ATTR_CURVE_OFFSET_Y, -30}})) {
        values.push_back(attribute.Int());
    }
    // The font follows the smaller factor: by the height alone, 18 would become 24 here, and at 1280 x 1024 the last
    // tab, the tab that scrolls in on the left, a monitor label and the password dialog's labels are cut in longer
    // translations (the languages test shows them). A label's least height, a picture's label y and a curve's origin y
    // go by the width.
    EXPECT_THAT(values, testing::ElementsAre(-125, 133, 22, 10, 100, 40, 37, 37, -37));

    // A wide screen grows less in height, so its fonts follow the height.
    const ScopedValue wide(gScaleX, 1920.0F / kDesignWidth);
    const ScopedValue low(gScaleY, 1080.0F / kDesignHeight);
    EXPECT_EQ(BuildAttributeList({{UI_ATTR_FONT_SIZE, 18}}).front().Int(), 25);
}

// A bare node gets no control and stands on no page; its children are made in it, and go when it is released.
TEST_F(PageTableTest, ABareNodeIsAsLargeAsTheScreenAndHoldsItsChildren) {
    EnterSetup();
    SETUP_ITEM* label = nullptr;
    const ItemRef bare = PAGE_ELEMENT(ElementKind::kViewNode).Add(style::Text(u"Aside").At(10, 20, 100, 30).As(label));
    RefreshItemTree(*bare);
    ASSERT_TRUE(bare->Node());
    EXPECT_FALSE(bare->Widget);
    EXPECT_FALSE(bare->Node()->GetParent());
    const CRootElement& root = CRootElement::GetInstance();
    EXPECT_EQ(std::pair(bare->Node()->GetWidth(), bare->Node()->GetHeight()),
              std::pair(root.GetScreenWidth(), root.GetScreenHeight()));
    ASSERT_TRUE(label->Widget);
    EXPECT_EQ(label->Node()->GetParent(), bare->Node());
    EXPECT_FALSE(Shows("Aside"));

    const ElementWatch<CControl> widget = label->Widget;
    ReleaseItemTreeWidgets(*bare);
    EXPECT_FALSE(bare->Node());
    EXPECT_FALSE(widget);
    RefreshItemTree(*bare);
    EXPECT_EQ(label->Node()->GetParent(), bare->Node());
}

// The controls start dark grey; setup's pages are dark, so their texts are light unless an element says otherwise, and
// grey while they cannot be used.
TEST_F(PageTableTest, TextsTakeThePagesColoursUnlessTheyGiveTheirOwn) {
    EnterSetup();
    SETUP_ITEM* plain = nullptr;
    SETUP_ITEM* coloured = nullptr;
    SETUP_ITEM* button = nullptr;
    SETUP_ITEM* disabled = nullptr;
    ShowPage(style::Page().Add({
        style::Text(u"Plain").At(10, 100, 200, 30).As(plain),
        style::Text(u"Coloured").At(10, 140, 200, 30).Color(theme::kAccent).As(coloured),
        // The first button takes the focus, and with it the accent.
        style::Button(u"First", [] {}).At(10, 180),
        style::Button(u"Go", [] {}).At(200, 180).As(button),
        style::Button(u"Stop", [] {}).At(10, 230).EnabledIf([] { return false; }).As(disabled),
    }));
    const auto color = [](const SETUP_ITEM* item) {
        if (item->Kind == ElementKind::kLabel) {
            return item->WidgetAs<CLabel>()->GetTextElement().GetNode()->GetColor();
        }
        return item->WidgetAs<CButton>()->GetTextElement().GetNode()->GetColor();
    };
    EXPECT_EQ(color(plain), theme::kText);
    EXPECT_EQ(color(coloured), theme::kAccent);
    EXPECT_EQ(color(button), theme::kText);
    EXPECT_EQ(color(disabled), theme::kTextDisabled);
}

TEST_F(PageTableTest, AToolPageEditsItsVariablesAndGoesWhenItIsLeft) {
    EnterSetup();
    std::u16string name = u"a";
    UINT16 octet = 1;
    SETUP_ITEM* entries = nullptr;
    ShowPage(
        style::ToolPage(u"Tool", image::kHelpIcon)
            .Add({
                style::Card()
                    .At(24, 96, 480, 200)
                    .Add({
                        style::Heading(u"Fields").At(16, 8, 448, 32),
                        style::TextField(name, 8).At(16, 48).Width(240),
                        style::NumberField(octet, 0, 255).At(16, 88).Width(80),
                    }),
                style::Card()
                    .At(520, 96, 480, 200)
                    .Add(style::Column(2)
                             .At(8, 8, 464, 184)
                             .As(entries)
                             .Add({
                                 style::MenuButton(u"Stay", [] {}).Width(448),
                                 style::MenuButton(u"Drop the list", [&] { RemoveChildItems(*entries); }).Width(448),
                             })),
                style::Button(u"Apply", [] {}).At(870, 320).EnabledIf([&] { return octet > 1; }),
            }));
    const WeakPtr<SETUP_ITEM> page = gRun.ShownPage;

    Type(u"-b\t");
    Click(*page->Children[4]->Children[2]);
    Type(u"77");
    Press(SCAN_DOWN);
    EXPECT_EQ(ToUtf8(name), "a-b");
    EXPECT_EQ(octet, 77);
    EXPECT_EQ(Find("Apply").Widget->GetState(), CONTROL_STATE_DISABLED);
    RefreshChangedItems(*page.get());
    EXPECT_EQ(Find("Apply").Widget->GetState(), CONTROL_STATE_NORMAL);
    Settle();
    SavePicture("tool_page");

    Click("Drop the list");
    EXPECT_FALSE(Shows("Stay"));
    Press(SCAN_ESC);
    EXPECT_FALSE(page);
    EXPECT_EQ(Focused(), "System Language");
}

TEST_F(PageTableTest, AMessageKeepsItsLineUnderTheTitleWithOrWithoutOne) {
    EnterSetup();
    for (const std::u16string title : {u"", u"Heading"}) {
        ShowPage(style::Page().Add(style::Button(u"Open", [&] { GuiMessageBox(title, u"Message"); })));
        Press(kEnter);
        EXPECT_EQ(Find("Message").Node()->GetAbsoluteY(), ScaleY(279));
        Press(kEnter);
    }
}

// A confirmation without an action of its own starts the shell on Ok; its Cancel makes the start page current.
TEST_F(PageTableTest, ACancelledShellConfirmationLeadsToTheStartPage) {
    static bool at_start_page;
    at_start_page = false;
    EnterSetup();
    gSetupPlugins.ShowStartPage = +[] { at_start_page = true; };
    ShowConfirmDialog(u"Title", u"Message", {});
    Click("Cancel");
    EXPECT_TRUE(at_start_page);

    at_start_page = false;
    ShowConfirmDialog(u"Title", u"Message", {GoBack});
    Click("Cancel");
    EXPECT_FALSE(at_start_page);
    EXPECT_EQ(gRun.ShownPage, gRun.CurrentPage);
}

// A box over a tool page answers for itself: the page under it is not left unanswered, nor what is typed in it lost.
TEST_F(PageTableTest, AModalDialogOutlastsTheOneThatItOpens) {
    EnterSetup();
    bool finished = false;
    ShowPage(style::Page().Add(style::Button(u"Open", [&] {
        RunModalDialog(style::Dialog().Add(style::Button(u"Ask", [] { GuiMessageBox(u"Inner", u""); }).At(400, 400)));
        finished = true;
    })));
    Press(kEnter, 2);
    EXPECT_TRUE(Shows("Inner"));
    Press(kEnter);
    EXPECT_EQ(Focused(), "Ask");
    EXPECT_FALSE(finished);
    Press(SCAN_ESC);
    EXPECT_TRUE(finished);
}

// Ok tells the page behind the box to show what its answer may have changed, except on a page that deletes options.
TEST_F(PageTableTest, OkOnAMessageBoxRefreshesTheCurrentPage) {
    EnterSetup();
    std::u16string value = u"Before";
    int asked = 0;
    ShowAsCurrentPage(style::Page().Add({
        style::Title([&value] { return value; }).At(100, 100, 300, 40),
        style::Button(u"Ask",
                      [&] {
                          value = Format(u"After %d", ++asked);
                          GuiMessageBox(u"Box", u"", MSGBOX_TYPE_OK_CANCEL);
                      })
            .At(400, 400),
    }));
    Press(kEnter);
    Click("Cancel");
    EXPECT_TRUE(Shows("Before"));

    gRun.DeleteOptionPage = true;
    Press(kEnter);
    Click("Ok");
    EXPECT_TRUE(Shows("Before"));

    gRun.DeleteOptionPage = false;
    Press(kEnter);
    Click("Ok");
    EXPECT_TRUE(Shows("After 3"));
}

// Only a page's own link shows the arrow: a password or an action is its prompt alone.
TEST_F(PageTableTest, OnlyALinkOfAPageShowsTheArrow) {
    EnterSetup();
    const auto kinds = [](std::string_view prompt) {
        std::vector<ElementKind> kinds;
        for (const ItemRef& item : Find(prompt).Parent->Children) {
            kinds.push_back(item->Kind);
        }
        return kinds;
    };
    Open({"Main"});
    EXPECT_THAT(kinds("Security"), testing::ElementsAre(ElementKind::kPicture, ElementKind::kButton));
    Open({"Security"});
    EXPECT_THAT(kinds("Administrator Password"), testing::ElementsAre(ElementKind::kButton));
    Open({"Exit"});
    EXPECT_THAT(kinds("Save Changes & Reset"), testing::ElementsAre(ElementKind::kPicture, ElementKind::kButton));
}

}  // namespace

namespace {

using BareNodeTest = SetupTest;

// A bare node is no control: it takes no attributes and no state, stands on its own, and its items' widgets live in it.
TEST_F(BareNodeTest, AViewNodeKeepsNoStateAndLetsItsChildrenGo) {
    EnterSetup();
    SETUP_ITEM* bare = nullptr;
    SETUP_ITEM* label = nullptr;
    ItemRef tree = PAGE_ELEMENT(ElementKind::kViewNode)
                       .As(bare)
                       .At(40, 50, 100, 100)
                       .Hidden()
                       .Add(PAGE_ELEMENT(ElementKind::kLabel).As(label).Text(u"Inside").At(8, 8, 200, 30));
    RefreshItemTree(*tree);

    CViewNode* node = bare->Node();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(bare->Widget.Get(), nullptr);
    EXPECT_EQ(node->GetElement(), nullptr);
    EXPECT_EQ(node->GetParent(), nullptr);
    const CRootElement& screen = CRootElement::GetInstance();
    EXPECT_EQ(node->GetBounds(), UI_RECT::FromSize(0, 0, screen.GetScreenWidth(), screen.GetScreenHeight()));
    EXPECT_TRUE(node->IsVisible()) << "a bare node gets no state";
    ASSERT_TRUE(label->Widget);
    EXPECT_EQ(label->Node()->GetParent(), node);

    // A second pass keeps the node; a release lets it and the label go.
    RefreshItemTree(*tree);
    EXPECT_EQ(bare->Node(), node);
    const NodeWatch watch = node;
    ReleaseItemTreeWidgets(*tree);
    EXPECT_FALSE(watch);
    EXPECT_FALSE(label->Widget);
}

}  // namespace
