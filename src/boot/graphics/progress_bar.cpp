#include "boot/graphics/progress_bar.h"

#include <algorithm>

#include "engine/consoles.h"
#include "engine/engine_state.h"
#include "platform/state_reset.h"

PROGRESS_BAR_STATE gProgressBarState;

namespace {

constexpr UINTN kFrameThickness = 2;

const StateReset kReset([] { gProgressBarState = {}; });

void FillScreenRect(const PixelRect& area, EFI_GRAPHICS_OUTPUT_BLT_PIXEL color) {
    if (gQuietBoot != 0 && gGop && !area.IsEmpty()) {
        gGop->Blt(gGop, &color, EfiBltVideoFill, 0, 0, area.X, area.Y, area.Width, area.Height, 0);
    }
}

}  // namespace

void DrawProgressBar() {
    PROGRESS_BAR_STATE& bar = gProgressBarState;
    const auto [x, y, width, height] = bar.Area;
    bar.Filled += bar.Step;
    if (!bar.LogoShown || bar.Filled > width) {
        return;
    }
    const UINTN line = std::min({kFrameThickness, width, height});
    FillScreenRect(bar.Area, bar.BackgroundColor);
    FillScreenRect({x, y, bar.Filled, height}, bar.BarColor);
    FillScreenRect({x, y, width, line}, bar.FrameColor);
    FillScreenRect({x, y + height - line, width, line}, bar.FrameColor);
    FillScreenRect({x, y, line, height}, bar.FrameColor);
    FillScreenRect({x + width - line, y, line, height}, bar.FrameColor);
}
