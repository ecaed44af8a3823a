// The fan-curve editor and the chart.

#include <gmock/gmock.h>

#include "tests/support/scene.h"
#include "ui/containers/fan_curve_container.h"
#include "ui/controls/chart.h"
#include "ui/image_ids.h"
#include "ui/root_element.h"
#include "ui/scale.h"
#include "ui/text/tooltip.h"

namespace {

constexpr UINT32 kBlack = 0xFF000000;
constexpr UINT32 kAmber = 0xFFF2B700;
constexpr UI_RECT kEditor{0, 0, 515, 266};

// 20, 30, 60, 80 and 100 degrees at 20, 30, 60, 80 and 90 percent.
constexpr FAN_PROFILE_RECORD kRecord{.Mode = FAN_PROFILE_TURBO,
                                     .Turbo = {{99, 149, 297, 396, 495}, {150, 150, 50, 0, 0}},
                                     .Manual = {{99, 149, 297, 396, 495}, {197, 172, 98, 49, 25}}};

class FanChartTest : public SceneTest {
protected:
    // Builds the editor in an order that matters: the five point nodes must be in the content node
    // before the mode is set, because RestorePoints then places them from the record. After it,
    // GetPoints equals kRecord.Manual, the state every case here starts from.
    void AddEditor() {
        editor = Add<CFanCurveContainer>(
            PageRoot(), {0, 0, ScaleX(kEditor.Right), ScaleY(kEditor.Bottom)},
            {{UI_ATTR_FAN_PROFILE, &kRecord}, {UI_ATTR_CURVE_OFFSET_X, 10}, {UI_ATTR_CURVE_OFFSET_Y, 10}});
        // Adopt makes owner the receiver of the editor's actions, which is what owner.Count reads
        // later.
        owner.Adopt(editor);
        // At 21 x 21 the image has its middle pixel 10 in from each side, the same 10 as the curve
        // offsets. A node's position therefore equals its curve value, and 99 on the curve puts
        // the node at X 99.
        for (size_t i = 0; i < kFanCurvePoints; ++i) {
            Add(editor->GetContentNode(), {0, 0, 21, 21}, {{UI_ATTR_IMAGE_ID, image::kFanPoint}})
                ->GetNode()
                ->SetDrawBackgroundImage(true);
        }
        editor->SetMode(FAN_PROFILE_MANUAL);
        editor->RestorePoints();
    }

    UI_POINT Point(size_t index) const { return editor->GetPointNodes()[index]->GetPosition(); }

    // Leaves the button down.
    void DragPoint(size_t index, UI_POINT to) {
        // Presses the middle of the 21-pixel image and adds the same 10 to the target, so the node
        // lands exactly on `to` unless the editor limits it. The editor sits in the page's corner,
        // so node positions serve as pointer positions.
        ButtonDown(Point(index).X + 10, Point(index).Y + 10);
        MoveTo(to.X + 10, to.Y + 10);
    }

    CFanCurveContainer* editor = nullptr;
};

TEST_F(FanChartTest, PointsKeepApartAndTheCurveKeepsRising) {
    AddEditor();
    // Y grows downwards, so a higher duty is a smaller number. An inner neighbour keeps its
    // distance: 149 + 24 gives 173, and 396 - 25 gives 371. The end points allow contact and set
    // the limits: point 1 stops at 99 and 197, point 3 at 495. A point moved past a neighbour's
    // duty takes that neighbour along: point 3 at 180 pulls 172 and 98 to 180, and point 1 at the
    // top stops at 25 and lifts the next two.
    const struct {
        size_t point;
        UI_POINT to;
        FAN_CURVE curve;
    } kCases[] = {
        {2, {149, 98}, {{99, 149, 173, 396, 495}, {197, 172, 98, 49, 25}}},
        {2, {450, 98}, {{99, 149, 371, 396, 495}, {197, 172, 98, 49, 25}}},
        {1, {0, 240}, {{99, 99, 297, 396, 495}, {197, 197, 98, 49, 25}}},
        {1, {149, 0}, {{99, 149, 297, 396, 495}, {197, 25, 25, 25, 25}}},
        {3, {600, 180}, {{99, 149, 297, 495, 495}, {197, 180, 180, 180, 25}}},
    };
    for (const auto& c : kCases) {
        DragPoint(c.point, c.to);
        // The release is far outside the 515 x 266 editor, yet the curve must stay as the last
        // move left it.
        ButtonUp(700, 400);
        EXPECT_EQ(editor->GetPoints(), c.curve) << &c - kCases;
        EXPECT_TRUE(editor->IsModified());
        editor->RestorePoints();
        EXPECT_EQ(editor->GetPoints(), kRecord.Manual);
        EXPECT_FALSE(editor->IsModified());
    }
    // Five drags give five activations, so neither the moves nor RestorePoints may add one.
    EXPECT_EQ(owner.Count(CONTROL_ACTION_ACTIVATE), std::size(kCases));
}

TEST_F(FanChartTest, ADragShowsItsValuesAndBothCurves) {
    AddEditor();
    CTooltip& tooltip = CRootElement::GetInstance().GetTooltip();
    // The plot is the editor less 10 on every side, 495 x 246. 248 of 495 is 50 degrees, and 123
    // down from the top of 246 leaves 50 percent.
    DragPoint(2, {248, 123});
    EXPECT_EQ(tooltip.GetText(), u"Temperature: 50°C\nFan Power Duty: 50%");
    EXPECT_TRUE(tooltip.GetNode()->IsVisible());
    // The box hangs 32 pixels below the pointer's corner, 140 x 25, in front of everything.
    EXPECT_EQ(tooltip.GetNode()->GetBounds(), (UI_RECT{258, 165, 398, 190}));
    EXPECT_EQ(tooltip.GetNode()->GetParent()->GetLastChild(), tooltip.GetNode());
    DragPoint(2, {248, 60});
    SavePicture("fan_curve");
    const UI_RECT shown = tooltip.GetNode()->GetBounds();
    // Within 115 pixels of the right edge, or 57 of the bottom, it stays where it is; its numbers go on.
    for (const UI_POINT near_edge : {UI_POINT{930, 60}, UI_POINT{248, 720}}) {
        // On the 1024 x 768 screen X 930 leaves 94 pixels, fewer than 115, and Y 720 leaves 48,
        // fewer than 57. Both moves still change the point, hence the new text.
        const std::u16string before = tooltip.GetText();
        MoveTo(near_edge.X, near_edge.Y);
        EXPECT_EQ(tooltip.GetNode()->GetBounds(), shown);
        EXPECT_NE(tooltip.GetText(), before);
    }
    ButtonUp(700, 400);
    EXPECT_FALSE(tooltip.GetNode()->IsVisible());
    EXPECT_EQ(tooltip.GetNode()->GetBounds(), (UI_RECT{0, 0, 0, 0}));
    EXPECT_GT(CountPixels(0xFFFF0000, kEditor), 200u);
    EXPECT_GT(CountPixels(0xFFCCCCCC, kEditor), 50u);

    editor->SetMode(FAN_PROFILE_TURBO);
    // The first turbo duty, 150, plus the offset of 10 gives row 160. Column 50 is on the level
    // stretch left of the first point at 109.
    EXPECT_EQ(Pixel(50, 160), kAmber);
    EXPECT_EQ(CountPixels(0xFFFF0000, kEditor), 0u);
    EXPECT_FALSE(editor->GetPointNodes()[2]->IsVisible());
}

TEST_F(FanChartTest, EveryCurveRisesUpTheLeftEdgeToItsFirstPoint) {
    AddEditor();
    // Below the first duty of either curve, along the chart's left edge.
    constexpr UI_RECT kLeftEdge{6, 200, 16, 250};
    EXPECT_GT(CountPixels(0xFFFF0000, kLeftEdge) + CountPixels(0xFFCCCCCC, kLeftEdge), 0u);
    // The strip is 90 pixels wide and ends short of the first point at 109, so more than half of
    // it must be line.
    EXPECT_GT(CountPixels(0xFFFF0000, {10, 180, 100, 186}), 50u) << "then it runs level to the first point";
    editor->SetMode(FAN_PROFILE_TURBO);
    EXPECT_GT(CountPixels(kAmber, kLeftEdge), 0u);
    EXPECT_GT(CountPixels(kAmber, {10, 158, 100, 164}), 50u);
}

TEST_F(FanChartTest, TheEditorFollowsTheScreenScale) {
    // The mode has to be set before the scene opens again, since the editor is then built to the
    // new scale.
    machine.display.SetModes({{1280, 1024}}, 0);
    OpenScene();
    AddEditor();
    EXPECT_EQ(editor->GetPoints(), kRecord.Manual);
    // 1280 / 1024 and 1024 / 768 turn the point 248, 123 into 310, 164. The text and the stored
    // curve must come out in unscaled units, as in the drag at the normal size.
    DragPoint(2, {310, 164});
    EXPECT_EQ(CRootElement::GetInstance().GetTooltip().GetText(), u"Temperature: 50°C\nFan Power Duty: 50%");
    EXPECT_EQ(editor->GetPoints().Temperature[2], 248u);
}

TEST_F(FanChartTest, ContradictoryEndPointsDoNotHang) {
    AddEditor();
    // Setting the nodes directly goes round the editor's rules and leaves the first point above
    // the last, so the range allowed for the points between is upside down.
    editor->GetPointNodes().front()->SetY(20);
    editor->GetPointNodes().back()->SetY(200);
    DragPoint(2, {297, 100});
    // The first point's limit wins over the last point's 200 and over the 100 asked for.
    EXPECT_EQ(Point(2).Y, 20);
}

TEST_F(FanChartTest, TheChartDrawsItsHistoryOrACurve) {
    constexpr UI_RECT kPlace{0, 0, 100, 50};
    CChart* chart = Add<CChart>(PageRoot(), kPlace);
    for (int i = 0; i < 50; ++i) {
        chart->AppendSample(100);
    }
    EXPECT_EQ(CountPixels(kBlack, kPlace), 5000u) << "without a full scale there is no plot";
    chart->Configure({{UI_ATTR_CHART_MODE, CHART_MODE{.FullScale = 100}}});
    // Fifty samples in a chart 100 wide fill only its right half, so column 25 stays empty. They
    // were appended before the full scale was known and must have been kept.
    EXPECT_EQ(Pixel(25, 10), kBlack);
    EXPECT_NE(Pixel(75, 10), kBlack);

    chart->Configure({{UI_ATTR_WIDTH, 515},
                      {UI_ATTR_HEIGHT, 266},
                      {UI_ATTR_CHART_MODE, CHART_MODE{.Curve = true}},
                      {UI_ATTR_FAN_PROFILE, &kRecord}});
    // The record's own mode picks the turbo curve. No curve offset is given here, so the duty of
    // 150 lies on row 150 and not on 160 as in the editor.
    EXPECT_EQ(Pixel(50, 150), kAmber);
    EXPECT_LE(CountPixels(kAmber, {200, 0, 201, 266}), 2u) << "a hairline crosses a column, with nothing under it";
}

}  // namespace
