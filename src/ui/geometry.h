#pragma once

#include <algorithm>

struct UI_POINT {
    int X = 0;
    int Y = 0;

    bool operator==(const UI_POINT&) const = default;
};

// A rectangle of whole pixels; the right and bottom edges lie outside it.
struct UI_RECT {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    static constexpr UI_RECT FromSize(int x, int y, int width, int height) { return {x, y, x + width, y + height}; }

    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    constexpr bool Contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
    constexpr bool Contains(const UI_RECT& other) const { return !other.IsEmpty() && Intersection(other) == other; }
    // Rectangles that only touch do not overlap.
    constexpr bool Overlaps(const UI_RECT& other) const { return !Intersection(other).IsEmpty(); }

    constexpr UI_RECT Moved(int dx, int dy) const { return {Left + dx, Top + dy, Right + dx, Bottom + dy}; }
    constexpr UI_RECT Grown(int margin) const { return {Left - margin, Top - margin, Right + margin, Bottom + margin}; }

    constexpr UI_RECT Intersection(const UI_RECT& other) const {
        return {std::max(Left, other.Left), std::max(Top, other.Top), std::min(Right, other.Right),
                std::min(Bottom, other.Bottom)};
    }

    // The smallest rectangle that holds both; an empty one adds nothing.
    constexpr UI_RECT Union(const UI_RECT& other) const {
        if (IsEmpty() || other.IsEmpty()) {
            return IsEmpty() ? other : *this;
        }
        return {std::min(Left, other.Left), std::min(Top, other.Top), std::max(Right, other.Right),
                std::max(Bottom, other.Bottom)};
    }

    bool operator==(const UI_RECT&) const = default;
};

// The values are those of the orientation attribute.
enum UI_AXIS : int { UI_AXIS_VERTICAL = 0, UI_AXIS_HORIZONTAL = 1 };

// Left or top, centre, right or bottom. The values are those of the alignment attributes.
enum UI_ALIGNMENT : int { UI_ALIGN_START = 0, UI_ALIGN_CENTER = 1, UI_ALIGN_END = 2, UI_ALIGN_NONE = 3 };

// The point a fraction of the way from one point to another, truncated toward zero.
constexpr UI_POINT Interpolate(UI_POINT from, UI_POINT to, double fraction) {
    return {static_cast<int>(from.X + (to.X - from.X) * fraction),
            static_cast<int>(from.Y + (to.Y - from.Y) * fraction)};
}
