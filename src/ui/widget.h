#pragma once

#include <memory>

#include "ui/element.h"
#include "ui/pointer_trackers.h"

// An element that draws a rounded box, holds a clipped content node, and can be dragged, resized or flung.
class CWidget : public CElement {
public:
    explicit CWidget(CViewNode* parent);

    CWidget* AsWidget() override { return this; }
    void Draw(COffscreenCanvas& canvas) override;
    void OnPointerDown(const UI_POINTER_EVENT& event) override;
    void OnPointerUp(const UI_POINTER_EVENT& event) override;
    void OnWidthChanged() override;
    void OnHeightChanged() override;
    void OnRemoved() override;

    // What a primary press starts, tried in this order; with none the press goes to the parent.
    bool GetResizeOnPress() const { return resize_on_press_; }
    bool GetFlingOnPress() const { return fling_on_press_; }
    void SetDragOnPress(bool on) { drag_on_press_ = on; }
    void SetResizeOnPress(bool on) { resize_on_press_ = on; }
    void SetFlingOnPress(bool on) { fling_on_press_ = on; }
    CDragTracker& GetDragTracker() { return GetTrackers().Drag; }
    CResizeTracker& GetResizeTracker() { return GetTrackers().Resize; }
    CKineticScroller& GetKineticScroller() { return GetTrackers().Kinetic; }

    UINT32 GetFillColor() const { return fill_color_; }
    UINT32 GetBorderColor() const { return border_color_; }
    void SetFillColor(UINT32 color) { SetLook(fill_color_, color); }
    void SetBorderColor(UINT32 color) { SetLook(border_color_, color); }
    void SetShadowColor(UINT32 color) { SetLook(shadow_color_, color); }
    void SetCornerRadius(int radius) { SetLook(corner_radius_, radius); }
    // How far the box lies inside the node.
    void SetInset(int inset) { SetLook(inset_, inset); }

protected:
    // Places the content node; its size follows at the next size change.
    void SetPadding(int x, int y);

    CViewNode* const content_node_;
    int padding_x_ = 30;
    int padding_y_ = 30;

private:
    struct Trackers {
        explicit Trackers(CViewNode* node) : Drag(node), Resize(node), Kinetic(node, TRACK_BOTH) {}

        CDragTracker Drag;
        CResizeTracker Resize;
        CKineticScroller Kinetic;
    };

    Trackers& GetTrackers();
    void DrawBox(COffscreenCanvas& canvas);
    template <typename T>
    void SetLook(T& property, T value) {
        if (property != value) {
            property = value;
            GetNode()->MarkDirty();
        }
    }

    UINT32 fill_color_ = 0x80FFFFFF;
    UINT32 border_color_ = 0xFF404040;
    UINT32 shadow_color_ = 0xFF000000;
    int corner_radius_ = 5;
    int inset_ = 10;
    bool drag_on_press_ = false;
    bool resize_on_press_ = false;
    bool fling_on_press_ = false;
    // Few widgets are ever dragged, resized or flung, while a page of many rows makes and drops hundreds of widgets
    // at each opening: the trackers are made on first use, which spares each widget most of its size.
    std::unique_ptr<Trackers> trackers_;
};
