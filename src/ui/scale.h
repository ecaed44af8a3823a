#pragma once

// Pages are designed on this grid and scaled to the screen in use.
inline constexpr int kDesignWidth = 1024;
inline constexpr int kDesignHeight = 768;

// The screen's size relative to the design grid; CRootElement::Open sets both.
extern float gScaleX;
extern float gScaleY;

// Design units to pixels, truncated toward zero.
inline int ScaleX(int units) {
    return static_cast<int>(static_cast<float>(units) * gScaleX);
}
inline int ScaleY(int units) {
    return static_cast<int>(static_cast<float>(units) * gScaleY);
}
// Font sizes follow the height, but never outgrow the width: on a screen taller than the design grid, texts would
// otherwise grow more than the places that were made for them.
inline int ScaleFont(int units) {
    return static_cast<int>(static_cast<float>(units) * (gScaleX < gScaleY ? gScaleX : gScaleY));
}
