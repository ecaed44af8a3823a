#pragma once

// Pages are designed on this grid and scaled to the screen in use.
inline constexpr int kDesignWidth = 1024;
inline constexpr int kDesignHeight = 768;

// The screen's size relative to the design grid; CRootElement::Open sets both.
extern float gScaleX;
extern float gScaleY;

// Design units to pixels, truncated toward zero. Font sizes follow the height.
inline int ScaleX(int units) {
    return static_cast<int>(static_cast<float>(units) * gScaleX);
}
inline int ScaleY(int units) {
    return static_cast<int>(static_cast<float>(units) * gScaleY);
}
