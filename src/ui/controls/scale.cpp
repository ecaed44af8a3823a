/*
 * Shows a number on a round gauge. The tick marks are painted on the face by Draw, while needle,
 * cap and value text are nodes of their own, so a new value turns two nodes and needs no new
 * ticks. Ticks and needle share the start and end angles and the same quarter-turn offset, which
 * keeps them in step. The needle's rotation is worked out only when a value is shown, so the
 * angles must be set before it.
 */
#include "ui/controls/scale.h"

#include <SkCanvas.h>
#include <SkTypeface.h>
#include <algorithm>
#include <cmath>

#include "platform/print.h"
#include "ui/controls/look.h"
#include "ui/image_ids.h"
#include "ui/text/font_table.h"
#include "ui/text/text_element.h"

namespace {

constexpr int kFullScale = 900;
constexpr int kFullTurn = 360;
constexpr int kQuarterTurn = 90;  // From twelve o'clock, where ticks and needle are drawn, to angle 0.
constexpr int kMajorStep = 30;
constexpr int kMinorStep = 6;
constexpr int kPivot = 100;
constexpr int kValueFontSize = 18;
constexpr float kValueTextY = 0.57F;
constexpr float kRadiusFactor = 0.8F;
constexpr float kNumberSize = 10;
constexpr float kNumberDrop = 20;
constexpr UINT32 kDarkGrey = 0xFF404040;

struct TICK_LOOK {
    float Width;
    float Length;
    UINT32 Color;
};

constexpr TICK_LOOK kMajorTick{3, 8, 0xFFD06515};
constexpr TICK_LOOK kMinorTick{2, 5, kDarkGrey};

// Drawn upwards from the origin, which is the middle of the face.
void DrawTick(SkCanvas& canvas, const CScale::TICK& tick, float radius) {
    const TICK_LOOK& look = tick.Major ? kMajorTick : kMinorTick;
    SkPaint paint;
    paint.setAntiAlias(true);
    paint.setColor(look.Color);
    paint.setStrokeWidth(look.Width);
    // The y axis points down, so the tick starts on the rim at -radius and runs inwards. With a
    // radius of 80 a major tick spans -80 to -72, and its number has its baseline at -52.
    canvas.drawLine(0, -radius, 0, look.Length - radius, paint);
    if (tick.Number) {
        const std::string digits = Format("%d", *tick.Number);
        paint.setColor(kDarkGrey);
        // The paint drops a reference when it is destroyed; sk_ref_sp adds the one it drops, so
        // the typeface's own count is left as it was.
        paint.setTypeface(sk_ref_sp(FindTypeface(std::nullopt)));
        paint.setTextSize(kNumberSize);
        paint.setTextAlign(SkPaint::kCenter_Align);
        canvas.drawText(digits.data(), digits.size(), 0, look.Length + kNumberDrop - radius, paint);
    }
}

}  // namespace

CScale::CScale(CViewNode* parent)
    : CControl(parent),
      needle_node_(CViewNode::Create(content_node_)),
      cap_node_(CViewNode::Create(content_node_)),
      value_text_(CreateTextLine(content_node_)) {
    ShowImage(GetNode(), IMAGE_REF{image::kGaugeFace});
    ShowImage(needle_node_, IMAGE_REF{image::kGaugeNeedle});
    ShowImage(cap_node_, IMAGE_REF{image::kGaugeCap});
    for (CViewNode* layer : {needle_node_, cap_node_}) {
        layer->SetPivotX(kPivot);
        layer->SetPivotY(kPivot);
    }
    value_text_->SetFontSize(kValueFontSize);
    value_text_->GetNode()->SetColor(kDarkGrey);
    value_text_->SetHorizontalAlignment(UI_ALIGN_CENTER);
    value_text_->GetNode()->SetHeight(2 * kValueFontSize);
    value_text_->SetText(u"0");
}

void CScale::ApplyAttributes(UI_ATTRIBUTE_LIST attributes) {
    CControl::ApplyAttributes(attributes);
    for (const UI_ATTRIBUTE& attribute : attributes) {
        switch (attribute.Id) {
        case UI_ATTR_FACE_FILE:
            ShowImage(GetNode(), IMAGE_REF{0, attribute.GuidValue()});
            break;
        case UI_ATTR_NEEDLE_FILE:
            ShowImage(needle_node_, IMAGE_REF{0, attribute.GuidValue()});
            break;
        case UI_ATTR_CAP_FILE:
            ShowImage(cap_node_, IMAGE_REF{0, attribute.GuidValue()});
            break;
        case UI_ATTR_START_ANGLE:
            start_angle_ = attribute.Int();
            break;
        case UI_ATTR_END_ANGLE:
            end_angle_ = attribute.Int();
            break;
        default:
            break;
        }
    }
    // The ticks depend on the angles just read, so the face has to be painted again.
    GetNode()->MarkDirty();
}

void CScale::SetShownValue(UI_VALUE value) {
    CControl::SetShownValue(std::move(value));
    const INT64 number = ReadIntegerValue(shown_value_, value_kind_).value_or(0);
    // Zero lies at the start angle and 900 at the end angle. From 180 to 360 degrees, 450 gives
    // 270; the quarter turn makes that 360, which fmod brings to 0, so the needle stands upright.
    const double angle = (end_angle_ - start_angle_) * static_cast<double>(number) / kFullScale + start_angle_;
    const auto rotation = static_cast<int>(std::fmod(angle + kQuarterTurn, kFullTurn));
    needle_node_->SetRotation(rotation);
    cap_node_->SetRotation(rotation);

    const auto* range = std::get_if<UI_DATA_RANGE>(&data_);
    // Only signed kinds take the display base from the range data.
    const UI_DISPLAY_BASE base = range && IsSignedKind(value_kind_) ? range->Base : UI_BASE_SIGNED;
    value_text_->SetText(IntegerValueToText(static_cast<UINT64>(number), value_kind_, base));
}

// Each tick is 6 degrees from the last, and every fifth is major. An end angle below the start
// angle yields no ticks; equal angles yield one, numbered 0.
std::vector<CScale::TICK> CScale::GetTicks() const {
    const int span = end_angle_ - start_angle_;
    std::vector<TICK> ticks;
    for (int turned = 0; turned <= span; turned += kMinorStep) {
        const bool major = turned % kMajorStep == 0;
        // On a full circle the last number would cover the first.
        const bool numbered = major && !(turned == span && span == kFullTurn);
        // Multiplying first keeps the integer division from losing the fraction: 30 degrees into a
        // span of 180 is 900 * 30 / 180 = 150. The lower bound of 1 avoids dividing by zero when
        // both angles are equal.
        const int number = kFullScale * turned / std::max(span, 1);
        ticks.push_back({start_angle_ + turned, major, numbered ? std::optional(number) : std::nullopt});
    }
    return ticks;
}

void CScale::Draw(COffscreenCanvas& canvas) {
    const SkRect face = SkRect::MakeIWH(canvas.Width(), canvas.Height());
    SkCanvas& skia = canvas.Skia();
    for (const TICK& tick : GetTicks()) {
        // Undoes the shift and turn after each tick; otherwise they would add up from one tick to
        // the next.
        const SkAutoCanvasRestore restore(&skia, true);
        skia.translate(face.centerX(), face.centerY());
        skia.rotate(SkIntToScalar(tick.Angle + kQuarterTurn));
        // Half the height sets the radius: a canvas 200 high puts the ticks' outer ends 80 from
        // the middle.
        DrawTick(skia, tick, face.centerY() * kRadiusFactor);
    }
}

void CScale::OnWidthChanged() {
    CControl::OnWidthChanged();
    for (CViewNode* part : {needle_node_, cap_node_, value_text_->GetNode()}) {
        part->SetWidth(content_node_->GetWidth());
    }
}

void CScale::OnHeightChanged() {
    CControl::OnHeightChanged();
    const int height = content_node_->GetHeight();
    needle_node_->SetHeight(height);
    cap_node_->SetHeight(height);
    // The text keeps its own height and only moves with the face, to just below the middle.
    value_text_->GetNode()->SetY(static_cast<int>(static_cast<float>(height) * kValueTextY));
}
