#include "ui/widget.h"

#include <gmock/gmock.h>

#include "tests/support/scene.h"
#include "ui/control.h"
#include "ui/render/offscreen_canvas.h"

namespace {

constexpr int kWidth = 120;
constexpr int kHeight = 40;
constexpr UINT32 kFill = 0xFF203040;
constexpr UINT32 kBorder = 0xFFC0C0C0;
constexpr UINT32 kFocusBorder = 0xFFF2B700;
constexpr UINT32 kShadow = 0xC0000000;
constexpr UINT32 kMark = 0xFFFF0000;
constexpr UI_RECT kMarkPlace{8, 8, 14, 14};

// Draws on top of its box, as a chart or a tree node does.
struct MarkedBox : CControl {
    using CControl::CControl;
    void Draw(COffscreenCanvas& canvas) override {
        CControl::Draw(canvas);
        canvas.FillRect(kMarkPlace, kMark);
    }
};

class WidgetTest : public SceneTest {
protected:
    MarkedBox* Box(int row, int column, UINT32 background) {
        auto* box = CreateElement<MarkedBox>(PageRoot());
        CViewNode* node = box->GetNode();
        node->SetPosition({20 + column * (kWidth + 20), 20 + row * (kHeight + 20)});
        node->SetSize(kWidth, kHeight);
        node->SetBackgroundColor(background);
        node->SetDrawFill(true);
        node->SetDrawBorder(true);
        node->SetDrawShadow(true);
        box->SetFillColor(kFill);
        box->SetBorderColor(kBorder);
        box->SetShadowColor(kShadow);
        box->SetInset(4);
        box->SetCornerRadius(6);
        return box;
    }

    std::vector<UINT32> Picture(const MarkedBox& box) {
        Settle();
        const UI_RECT bounds = box.GetNode()->GetBounds();
        return machine.display.PixelsOf(
            {size_t(bounds.Left), size_t(bounds.Top), size_t(bounds.Width()), size_t(bounds.Height())});
    }
};

// The same look is drawn from scratch, then kept, then copied: all three show the same pixels, and what a control draws
// over its box is still there.
TEST_F(WidgetTest, AKeptBoxLooksExactlyAsOneDrawnAfresh) {
    for (const UINT32 background : {0u, 0xFF102010u, 0x80306090u}) {
        SCOPED_TRACE(background);
        CloseScene();
        OpenScene();
        std::vector<MarkedBox*> boxes;
        for (int column = 0; column < 4; ++column) {
            boxes.push_back(Box(0, column, background));
            Settle();
        }
        const std::vector<UINT32> fresh = Picture(*boxes[0]);
        for (MarkedBox* box : boxes) {
            EXPECT_EQ(Picture(*box), fresh);
        }
        const UI_RECT mark = kMarkPlace.Moved(boxes[3]->GetNode()->GetAbsoluteX(), boxes[3]->GetNode()->GetAbsoluteY());
        EXPECT_EQ(Pixel(mark.Left + 1, mark.Top + 1), kMark);

        // Another look is another picture, and the first one comes back as it was.
        boxes[3]->SetBorderColor(kFocusBorder);
        const std::vector<UINT32> focused = Picture(*boxes[3]);
        EXPECT_NE(focused, fresh);
        boxes[2]->SetBorderColor(kFocusBorder);
        boxes[1]->SetBorderColor(kFocusBorder);
        EXPECT_EQ(Picture(*boxes[1]), focused);
        boxes[1]->SetBorderColor(kBorder);
        boxes[3]->SetBorderColor(kBorder);
        EXPECT_EQ(Picture(*boxes[1]), fresh);
        EXPECT_EQ(Picture(*boxes[3]), fresh);
    }
}

// A size is part of the look: a wider box is drawn for itself, and not from a narrower one's picture.
TEST_F(WidgetTest, ABoxOfAnotherSizeIsDrawnForItself) {
    for (int column = 0; column < 3; ++column) {
        Box(0, column, 0);
        Settle();
    }
    std::vector<MarkedBox*> wide;
    for (int row = 1; row <= 3; ++row) {
        wide.push_back(Box(row, 0, 0));
        wide.back()->GetNode()->SetWidth(kWidth + 30);
        Settle();
    }
    const std::vector<UINT32> first = Picture(*wide[0]);
    ASSERT_EQ(first.size(), static_cast<size_t>((kWidth + 30) * kHeight));
    EXPECT_EQ(Picture(*wide[2]), first);
    const UI_RECT bounds = wide[2]->GetNode()->GetBounds();
    EXPECT_EQ(Pixel(bounds.Right - 5, bounds.Top + kHeight / 2), kBorder) << "its outline is at its own right edge";
}

}  // namespace
