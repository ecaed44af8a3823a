#pragma once

#include <optional>

#include "platform/uefi/types.h"
#include "ui/geometry.h"

class CViewNode;
class SkBitmap;
class SkCanvas;

// Composites the nodes' pictures onto a canvas whose coordinates are the screen's.
class CTreePainter {
public:
    // `screen` is the bitmap behind `target`; without it nothing is blurred.
    CTreePainter(SkCanvas& target, const SkBitmap* screen) : target_(target), screen_(screen) {}

    // Paints one area anew. What lies under a node that hides all of it is left out.
    void PaintArea(CViewNode& root, const UI_RECT& area);

    static bool ShowsBlur(const CViewNode& node);

private:
    static bool IsShown(const CViewNode& node, const UI_RECT& area);
    static bool IsOpaque(const CViewNode& node);
    static const CViewNode* FindCover(const CViewNode& node, const UI_RECT& area);

    // Nothing outside `area` needs to be right.
    void Paint(CViewNode& node, const UI_RECT& area);
    void PaintNodeAndChildren(CViewNode& node, const UI_RECT& area, UINT8 alpha);
    void PaintSnapshot(CViewNode& node, UINT8 alpha);
    void PaintCanvas(CViewNode& node, const UI_RECT& area, UINT8 alpha);
    bool RepeatsLastFill(const CViewNode& node, const UI_RECT& content, UINT8 alpha);

    SkCanvas& target_;
    const SkBitmap* screen_;
    const CViewNode* cover_ = nullptr;       // Until the walk reaches it, nothing is painted.
    const CViewNode* alpha_root_ = nullptr;  // The node whose snapshot is painted, which takes its alpha later.

    // The last thing painted, when it was an opaque rectangle of one colour, as it reached the target.
    struct FILL {
        UI_RECT Area;
        UINT32 Color;
    };
    std::optional<FILL> last_fill_;
};
