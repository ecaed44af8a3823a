#pragma once

#include <functional>

#include "ui/control.h"

// The window around the on-screen input panel: a frame whose title strip can be dragged, holding the panel's pixels.
class CConsoleWindow final : public CControl {
public:
    // Gets the panel's new top left corner on the screen after the window was dropped.
    using MoveHandler = std::function<void(UI_POINT panel_position)>;

    CConsoleWindow(CViewNode* parent, MoveHandler on_moved);

    // Puts the window around the panel's area on the screen and shows its pixels, which are in Blt order.
    void SyncWithConsole(const UI_RECT& panel, ByteSpan pixels);
    // A primary press is held on the window.
    bool IsPressed() const { return pressed_; }

    // The node whose background image holds the pixels.
    CViewNode* GetContentNode() override { return image_node_; }

    void OnPointerDown(const UI_POINTER_EVENT& event) override;
    void OnPointerUp(const UI_POINTER_EVENT& event) override;

private:
    CViewNode* const image_node_;
    MoveHandler on_moved_;
    bool pressed_ = false;
};
