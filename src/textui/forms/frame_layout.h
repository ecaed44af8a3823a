#pragma once

#include <array>

#include "platform/uefi/types.h"

// The frames of a text-mode page, in the order in which they are offered an action.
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

inline constexpr UINTN kFrameCount = 6;
using FrameLayouts = std::array<FRAME_LAYOUT, kFrameCount>;

inline constexpr UINTN gControlIndent = 2;  // Columns between a frame's left edge and its controls.
inline constexpr UINTN gPromptGap = 2;      // Columns kept free between a prompt and the value column.
extern UINTN gValueColumn;                  // Where a control draws its value, counted from the control's column.
extern const FrameLayouts* gFrameLayouts;

// Selects the text mode and the page layout that suits it.
void SetupTextLayout();
