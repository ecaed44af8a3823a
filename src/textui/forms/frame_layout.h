#pragma once

#include "platform/uefi/types.h"

// The frames of a text-mode page.
enum class FrameKind { kControls, kTitle, kHelp, kKeyHelp, kPageTabs, kBottomLine };

struct FRAME_LAYOUT {
    FrameKind Kind;
    UINTN Width;
    UINTN Height;
    UINTN Top;
    UINTN Left;
    UINT8 Foreground;
    UINT8 Background;
};

inline constexpr UINTN gControlIndent = 2;  // Columns between a frame's left edge and its controls.
extern UINTN gValueColumn;                  // Where a control draws its value, counted from the control's column.

const FRAME_LAYOUT& GetFrameLayout(FrameKind kind);

// Selects the text mode and the page layout that suits it.
void SetupTextLayout();
