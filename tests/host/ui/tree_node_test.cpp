#include <gmock/gmock.h>

#include <cstdlib>

#include "tests/support/scene.h"
#include "ui/containers/tree_node_container.h"
#include "ui/containers/vertical_list_container.h"
#include "ui/image_ids.h"

namespace {

class TreeNodeTest : public SceneTest {
protected:
    TreeNodeTest() {
        main = AddRow(list, u"Main", true);
        security = AddRow(main, u"Security", true);
        password = AddRow(security, u"Password", false);
        locked = AddRow(security, u"Locked", false);
        locked->SetState(CONTROL_STATE_DISABLED);
        boot = AddRow(list, u"Boot", false);
        CFocusManager::GetInstance().FocusFirst();
        Settle();
    }

    CTreeNodeContainer* AddRow(CControl* parent, std::u16string_view title, bool expandable) {
        auto* row = Add<CTreeNodeContainer>(parent->GetContentNode(), {0, 0, 300, 23},
                                            {{UI_ATTR_AUTO_SIZE_HEIGHT, true},
                                             {UI_ATTR_FOCUSABLE, true},
                                             {UI_ATTR_FONT_SIZE, 14},
                                             {UI_ATTR_EXPANDABLE, expandable},
                                             {UI_ATTR_EXPANDED_IMAGE_ID, image::kTreeExpanded},
                                             {UI_ATTR_COLLAPSED_IMAGE_ID, image::kTreeCollapsed},
                                             {UI_ATTR_ACTION_IMAGE_ID, image::kTreeAdd},
                                             {UI_ATTR_ACTION_HOT_IMAGE_ID, image::kTreeAddHot}});
        row->SetValueKind(UI_VALUE_STRING);
        row->SetShownValue(UI_VALUE::FromText(title));
        owner.Adopt(row);
        return row;
    }

    CVerticalListContainer* list = Add<CVerticalListContainer>(PageRoot(), {0, 0, 300, 115});
    CTreeNodeContainer *main, *security, *password, *locked, *boot;
};

TEST_F(TreeNodeTest, TheArrowsWalkTheVisibleRows) {
    Press(SCAN_DOWN);
    EXPECT_EQ(Focused(), boot->GetNode());
    EXPECT_EQ(boot->GetNode()->GetY(), 23);

    list->GetNode()->BroadcastMessage(UI_MSG_EXPAND);
    Settle();
    EXPECT_EQ(boot->GetNode()->GetY(), 69);
    EXPECT_FALSE(locked->GetNode()->IsVisible());
    for (const CControl* row : {password, security, main, main}) {
        Press(SCAN_UP);
        EXPECT_EQ(Focused(), row->GetNode());
    }
    for (const CControl* row : {security, password, boot, boot}) {
        Press(SCAN_DOWN);
        EXPECT_EQ(Focused(), row->GetNode());
    }
    MoveTo(270, 35);
    SavePicture("tree");
}

TEST_F(TreeNodeTest, TheArrowZoneTogglesAndTheActionZoneReports) {
    Click(21, 10);
    EXPECT_FALSE(main->IsExpanded());
    Click(20, 10);
    EXPECT_TRUE(main->IsExpanded());
    Press(SCAN_LEFT);
    EXPECT_EQ(main->GetNode()->GetHeight(), 23);

    Click(257, 10);
    EXPECT_EQ(owner.Count(CONTROL_ACTION_ACTIVATE), 0u);
    Click(258, 10);
    Press(kEnter);
    EXPECT_EQ(owner.Count(CONTROL_ACTION_ACTIVATE), 2u);
    EXPECT_TRUE(owner.LastValue(CONTROL_ACTION_ACTIVATE).IsInteger(0));
}

TEST_F(TreeNodeTest, TheTitleBarIsWhiteWashedWhenFocusedAndLessWhenHovered) {
    // White at the given alpha over the page's own colour, as the bar's middle shows it.
    const auto washed = [&](UINT32 alpha, UINT32 under) {
        UINT32 color = 0xFF000000;
        for (const int shift : {0, 8, 16}) {
            const UINT32 channel = (under >> shift) & 0xFF;
            color |= (channel + ((255 - channel) * alpha + 127) / 255) << shift;
        }
        return color;
    };
    const auto near = [](UINT32 a, UINT32 b) {
        for (const int shift : {0, 8, 16}) {
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 2) {
                return false;
            }
        }
        return true;
    };
    const UINT32 page = Pixel(150, 100);
    EXPECT_PRED2(near, Pixel(150, 3), washed(0x55, page)) << "the focused row";
    EXPECT_EQ(Pixel(150, 26), page) << "a row that is neither";
    MoveTo(150, 30);
    EXPECT_PRED2(near, Pixel(150, 26), washed(0x33, page)) << "the hovered row";
}

TEST_F(TreeNodeTest, PageKeysScrollByTheViewAndALayoutChangeKeepsTheTitle) {
    for (int i = 0; i < 12; ++i) {
        AddRow(list, u"More", false);
    }
    Settle();
    Press(SCAN_PAGE_DOWN);
    EXPECT_EQ(list->GetContentNode()->GetY(), -115);
    EXPECT_EQ(Focused()->GetBounds().Bottom, 115);
    Press(SCAN_PAGE_UP);
    EXPECT_EQ(Focused(), main->GetNode());

    main->Expand();
    security->GetNode()->BringToFront();
    security->GetNode()->SendMessage(UI_MSG_LAYOUT_CHANGED);
    Settle();
    EXPECT_EQ(security->GetNode()->GetY(), 23);
}

}  // namespace
