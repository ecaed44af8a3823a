#include "textui/forms/frame_layout.h"

#include <algorithm>
#include <array>

#include "platform/state_reset.h"
#include "platform/uefi/console.h"
#include "textui/screen.h"

namespace {

using FrameLayouts = std::array<FRAME_LAYOUT, 6>;

constexpr UINT8 kOnBlue = EFI_TEXT_ATTR(EFI_BLACK, EFI_BLUE);
constexpr UINT8 kOnGray = EFI_TEXT_ATTR(EFI_BLACK, EFI_LIGHTGRAY);

constexpr UINTN kNarrowValueColumn = 24;
constexpr FrameLayouts kNarrowLayouts = {{
    {FrameKind::kTitle, 80, 1, 0, 0, EFI_WHITE, kOnBlue},
    {FrameKind::kPageTabs, 80, 1, 1, 0, EFI_LIGHTGRAY, kOnBlue},
    {FrameKind::kControls, 51, 20, 3, 1, EFI_BLUE, kOnGray},
    {FrameKind::kHelp, 25, 9, 3, 54, EFI_BLUE, kOnGray},
    {FrameKind::kKeyHelp, 25, 9, 13, 54, EFI_BLUE, kOnGray},
    {FrameKind::kBottomLine, 80, 1, 23, 0, EFI_LIGHTGRAY, kOnBlue},
}};

constexpr UINTN kWideValueColumn = 37;
constexpr FrameLayouts kWideLayouts = {{
    {FrameKind::kTitle, 100, 1, 0, 0, EFI_WHITE, kOnBlue},
    {FrameKind::kPageTabs, 100, 1, 1, 0, EFI_LIGHTGRAY, kOnBlue},
    {FrameKind::kControls, 64, 26, 3, 1, EFI_BLUE, kOnGray},
    {FrameKind::kHelp, 32, 11, 3, 67, EFI_BLUE, kOnGray},
    {FrameKind::kKeyHelp, 32, 13, 16, 67, EFI_BLUE, kOnGray},
    {FrameKind::kBottomLine, 100, 1, 30, 0, EFI_LIGHTGRAY, kOnBlue},
}};

const FrameLayouts* gFrameLayouts = &kNarrowLayouts;

void UseLayout(bool wide) {
    gValueColumn = wide ? kWideValueColumn : kNarrowValueColumn;
    gFrameLayouts = wide ? &kWideLayouts : &kNarrowLayouts;
}

const StateReset kReset([] { UseLayout(/*wide=*/false); });

}  // namespace

UINTN gValueColumn = kNarrowValueColumn;

const FRAME_LAYOUT& GetFrameLayout(FrameKind kind) {
    return *std::ranges::find(*gFrameLayouts, kind, &FRAME_LAYOUT::Kind);
}

void SetupTextLayout() {
    SelectTextMode();
    UseLayout(gScreenColumns == kMaxScreenColumns);
}
