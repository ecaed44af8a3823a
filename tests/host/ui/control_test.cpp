/*
 * Checks the behaviour that controls have in common: what they draw, which colour or picture a
 * state leads to, what they remember of an attribute list and which messages they send. Each test
 * builds its elements under the scene's page root, feeds them attribute lists, states, keys or
 * pointer moves, and reads the result back from pixels, nodes or getters. Two small helper types
 * open up what a plain control would not show: one records messages, the other exposes inner
 * copies.
 */
#include <gmock/gmock.h>

#include "tests/support/scene.h"
#include "ui/image_cache.h"
#include "ui/image_ids.h"
#include "ui/input/input_manager.h"

namespace {

using testing::ElementsAre;

constexpr UINT32 kBlack = 0xFF000000;
constexpr UI_RECT kPlace{0, 0, 100, 60};

// Keeps the messages in order of arrival and does not pass them to the base, so a test can compare
// the whole sequence.
struct MessageSink : CElement {
    using CElement::CElement;
    void OnMessage(UI_MESSAGE message) override { messages.push_back(message); }

    std::vector<UI_MESSAGE> messages;
};

using ControlTest = SceneTest;

// Adds no state of its own: the using declarations only make these members public, so that a test
// can read the copies directly.
struct CopyProbe : CControl {
    using CControl::CControl;
    using CControl::font_guid_;
    using CControl::image_files_;
    using CControl::SetStateImage;
    using CControl::text_alignment_;
    using CControl::text_buffer_;
};

TEST_F(ControlTest, AWidgetDrawsItsBoxAndABareControlNothing) {
    Add(PageRoot(), kPlace);
    // Nothing was drawn if all 100 * 60 = 6000 pixels are still black.
    EXPECT_EQ(CountPixels(kBlack, kPlace), 6000u);

    CreateElement<CWidget>(PageRoot())->GetNode()->SetSize(100, 60);
    // Down the middle column, row 9 is still the page, row 10 the edge and row 11 the fill: the
    // box starts ten pixels in and its edge is one pixel thick.
    EXPECT_EQ(Pixel(50, 9), kBlack);
    EXPECT_EQ(Pixel(50, 10), 0xFF404040);
    EXPECT_EQ(Pixel(50, 11), 0xFF808080);
    EXPECT_EQ(Pixel(10, 10), kBlack) << "the corner is round";
}

TEST_F(ControlTest, AStateWithoutAColourKeepsTheLastOne) {
    CControl* control = Add(PageRoot(), kPlace, {{UI_ATTR_FOCUSABLE, true}, {UI_ATTR_FILL_COLOR_FOCUSED, 0xFF112233}});
    CInputManager::GetInstance().SetFocus(control->GetNode());
    control->UpdateVisualState();
    EXPECT_EQ(control->GetFillColor(), 0xFF112233);
    control->SetState(CONTROL_STATE_DISABLED);
    control->UpdateVisualState();
    // The list gave a fill for the focused state alone; once disabled, the control has 0x0CFFFFFF
    // and not the focused 0xFF112233.
    EXPECT_EQ(control->GetFillColor(), 0x0CFFFFFFu);
    EXPECT_EQ(control->GetBorderColor(), 0xFFF2B700);
}

TEST_F(ControlTest, TheLastImageAttributeIsShownFirst) {
    constexpr auto kDisabledImageId = static_cast<UI_ATTR_ID>(374);
    CControl* control = Add(PageRoot(), {{UI_ATTR_IMAGE_PACKAGE, gImagePackageGuid}});
    EXPECT_EQ(control->GetNode()->GetBackgroundImage(), nullptr);
    control->Configure({{UI_ATTR_IMAGE_ID, image::kFanPoint},
                        {UI_ATTR_HOVER_IMAGE_ID, image::kFanPointHover},
                        {kDisabledImageId, image::kFanPointFocused}});
    // The hover picture is the one shown, although the pointer has not moved and the entry with id
    // 374 comes after it.
    EXPECT_EQ(control->GetNode()->GetBackgroundImage(), CImageCache::GetInstance().GetImage({image::kFanPointHover}));
}

// Each list starts from no copies: a later list without them leaves none of the earlier ones behind. No attribute gives
// the disabled image file, so no list takes away the one that the control was given otherwise.
TEST_F(ControlTest, EveryListReplacesTheCopiesOfTheLastOne) {
    constexpr EFI_GUID kFile{0x1234, 0, 0, {1}};
    CopyProbe* control = CreateElement<CopyProbe>(PageRoot());
    control->Configure({{UI_ATTR_TEXT, u"first"},
                        {UI_ATTR_FONT, kFile},
                        {UI_ATTR_FOCUSED_IMAGE_FILE, kFile},
                        {UI_ATTR_TEXT_ALIGN, UI_ALIGN_END},
                        {UI_ATTR_TEXT, u"second"}});
    // An attribute may occur twice in one list; the later entry wins.
    EXPECT_EQ(control->text_buffer_, u"second");
    EXPECT_EQ(control->text_alignment_, UI_ALIGN_END);
    EXPECT_EQ(control->image_files_[VISUAL_FOCUSED], kFile);
    // Set directly and not by a list, so it must outlive the next Configure, which drops the
    // focused file.
    control->SetStateImage(VISUAL_DISABLED, kFile, 0);
    control->Configure({{UI_ATTR_TEXT_ALIGN, UI_ALIGN_CENTER}});
    EXPECT_EQ(control->image_files_[VISUAL_DISABLED], kFile);
    EXPECT_EQ(control->text_buffer_, std::nullopt);
    EXPECT_EQ(control->font_guid_, std::nullopt);
    EXPECT_EQ(control->image_files_[VISUAL_FOCUSED], std::nullopt);
    EXPECT_EQ(control->text_alignment_, UI_ALIGN_CENTER);
}

// The orientation is kept as given; only 0 and 1 set a strip's axis, and a strip of another keeps its layout.
TEST_F(ControlTest, AnOrientationIsKeptAsGiven) {
    CopyProbe* control = CreateElement<CopyProbe>(PageRoot());
    EXPECT_EQ(control->GetOrientation(), -1);
    EXPECT_EQ(control->GetStripAxis(), std::nullopt);
    // One control takes all four values in turn, so 2 coming after 1 also shows that the earlier
    // axis is not left behind.
    for (const int given : {0, 1, 2, -5}) {
        control->Configure({{UI_ATTR_ORIENTATION, given}});
        EXPECT_EQ(control->GetOrientation(), given);
        EXPECT_EQ(control->GetStripAxis(),
                  given == 0 || given == 1 ? std::optional(static_cast<UI_AXIS>(given)) : std::nullopt);
    }
}

TEST_F(ControlTest, HoverAndKeysBecomeMessagesForTheNearestElement) {
    MessageSink* sink = CreateElement<MessageSink>(PageRoot());
    // A plain node lies between the control and the sink, and the messages must get past it.
    CControl* control = Add(CViewNode::Create(sink->GetNode()), kPlace);
    MoveTo(10, 10);
    // Still inside the 100 pixels of width, so no second enter is reported; x = 200 is outside and
    // brings the leave.
    MoveTo(20, 10);
    MoveTo(200, 10);
    EXPECT_TRUE(control->OnKey(SETUP_ACTION_TAB));
    EXPECT_FALSE(control->OnKey(SETUP_ACTION_SELECT));
    EXPECT_THAT(sink->messages, ElementsAre(UI_MSG_HOVER_ENTER, UI_MSG_HOVER_LEAVE, UI_MSG_NEXT));

    MoveTo(10, 10);
    // Ends the hover while the pointer stays where it is.
    CInputManager::GetInstance().ResetPointerHover();
    EXPECT_FALSE(control->IsHovered());
}

}  // namespace
