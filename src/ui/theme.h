#pragma once

#include <cstdint>

// The one palette and the metrics of the graphical setup. The art generator reads the colours of this file too, so
// drawings and widgets cannot drift apart. Sizes are in pixels of the 1024 x 768 design screen.
namespace theme {

using Color = uint32_t;  // ARGB

// A control takes colour 0 to mean "keep the current one". This one is as invisible, but does replace it.
inline constexpr Color kClear = 0x00FFFFFF;

// Surfaces, from the back of the screen to the front.
inline constexpr Color kBackdrop = 0xFF0B0C0E;
inline constexpr Color kBar = 0xFF101113;  // header and bottom bar
inline constexpr Color kPanel = 0xFF16181B;
inline constexpr Color kCard = 0xFF202226;  // tiles on a panel
inline constexpr Color kDialogBand = 0xFF2B2C2D;
inline constexpr Color kPopup = 0xFF1B1D21;
inline constexpr Color kScrim = 0xB4000000;  // dims the page behind a dialog

// Text and icons. All but the disabled colour keep a contrast of 4.5:1 on every surface.
inline constexpr Color kText = 0xFFFFFFFF;
inline constexpr Color kTextSecondary = 0xFFB5B5B6;
inline constexpr Color kTextDisabled = 0xFF7C7F85;
inline constexpr Color kTextOnAccent = 0xFF16130A;
inline constexpr Color kIcon = 0xFFD5D7DB;

inline constexpr Color kAccent = 0xFFF2B700;
inline constexpr Color kAccentBright = 0xFFFFCD38;  // an accent surface under the pointer
inline constexpr Color kAccentWash = 0x2EF2B700;    // behind a focused row or button
inline constexpr Color kAccentWashBright = 0x42F2B700;
inline constexpr Color kHoverWash = 0x14FFFFFF;  // behind a hovered row or button

inline constexpr Color kGood = 0xFF6CE55A;
inline constexpr Color kWarning = 0xFFF08040;
inline constexpr Color kDanger = 0xFFFF0037;
inline constexpr Color kDangerText = 0xFFFF7080;
inline constexpr Color kInfo = 0xFF5BC8EB;

// Lines.
inline constexpr Color kDivider = 0xFF34373C;
inline constexpr Color kOutline = 0xFF5A5E66;
inline constexpr Color kOutlineHover = 0xFFB5B5B6;
inline constexpr Color kOutlineDisabled = 0xFF3A3D42;
inline constexpr Color kFocusRing = kAccent;

// Edit boxes, drop-downs and switches.
inline constexpr Color kField = 0xFF0F1012;
inline constexpr Color kFieldHover = 0xFF1B1D21;
inline constexpr Color kFieldDisabled = 0xFF1A1B1E;

// Push buttons that draw a box.
inline constexpr Color kButton = 0xFF383B41;
inline constexpr Color kButtonHover = 0xFF484C54;
inline constexpr Color kButtonDisabled = 0xFF25272A;

inline constexpr Color kTrack = 0xFF44474D;
inline constexpr Color kProgress = 0xFFF08040;
inline constexpr Color kScrollThumb = 0xFFFFFFFF;

inline constexpr int kGrid = 8;
inline constexpr int kCornerRadius = 4;
inline constexpr int kCardRadius = 8;
inline constexpr int kRowHeight = 32;
inline constexpr int kFieldHeight = 28;
inline constexpr int kButtonHeight = 36;
inline constexpr int kFieldPadding = 12;  // between a field's edge and its text
inline constexpr int kIconSize = 18;
inline constexpr int kLargeIconSize = 32;

inline constexpr int kFontSmall = 12;
inline constexpr int kFontCaption = 13;
inline constexpr int kFontBody = 14;
inline constexpr int kFontHeading = 16;
inline constexpr int kFontTitle = 20;
inline constexpr int kFontDisplay = 32;

}  // namespace theme
