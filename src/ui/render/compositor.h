#pragma once

#include <memory>
#include <string_view>

#include "platform/bytes.h"
#include "ui/render/dirty_region.h"
#include "ui/watch.h"

// Collects what changed and, once a pass, brings exactly that to the screen.
class CCompositor {
public:
    static CCompositor& GetInstance();
    CCompositor();
    ~CCompositor();

    // CRootElement sets the screen node, and takes it away with null. False when the screen bitmap cannot be had.
    bool SetRoot(CViewNode* root);
    const UI_RECT& GetScreenRect() const { return screen_rect_; }

    // Gets the keys while no node has the focus.
    CViewNode* GetKeyTarget() const { return key_target_; }
    void SetKeyTarget(CViewNode* node) { key_target_ = node; }

    void RequestRender() { render_pending_ = true; }
    void AddDirtyRect(const UI_RECT& rect);
    bool IsRepainted(const UI_RECT& area) const { return dirty_.Covers(area); }
    // For when something else has drawn on the screen.
    void InvalidateScreen() { AddDirtyRect(screen_rect_); }
    // Some node blurs what lies beneath it, which takes whole screens.
    void ExpectBlur() { blur_in_use_ = true; }
    // Renders the dirty nodes, composites the dirty rectangles and copies them to the screen.
    void DrawFrame();
    // The next frame that reaches the screen writes a trace line at the end of each of its stages, "SUBJECT: first
    // frame laid out" and so on, so that the board's own clock shows where the time of an opening goes.
    void TraceNextFrame(std::string_view subject) { traced_subject_ = subject; }

    // The frame last composited: rows of 32-bit pixels in Blt order, top row first.
    ByteSpan GetScreenPixels() const;

private:
    struct Frame;

    void Composite(bool traced);

    NodeWatch root_;
    NodeWatch key_target_;
    UI_RECT screen_rect_;
    CDirtyRegion dirty_;
    bool render_pending_ = false;
    bool blur_in_use_ = false;
    bool blurred_ = false;
    std::unique_ptr<Frame> frame_;
    std::string_view traced_subject_;
};
