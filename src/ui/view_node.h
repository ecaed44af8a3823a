#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/setup_action.h"
#include "platform/bytes.h"
#include "platform/ref_ptr.h"
#include "ui/event_listener.h"
#include "ui/geometry.h"
#include "ui/image_ref.h"
#include "ui/layout.h"
#include "ui/message.h"
#include "ui/watch.h"

class CElement;
class COffscreenCanvas;
class SkBitmap;

struct UI_POINTER_EVENT {
    int X = 0;  // Relative to the node that was addressed; not re-based when the event is passed up.
    int Y = 0;
    CViewNode* Hit = nullptr;  // The node under the pointer, if any.
};

// Four rows of five: the factors of red, green, blue and alpha, then an offset.
using UI_COLOR_MATRIX = std::array<float, 20>;

// A node of the render tree. Its parent holds it; it owns its element, its layout, its listeners and its canvas.
// An element may keep plain pointers to the nodes that it made under its own; for any other use a NodeWatch.
class CViewNode : public RefCounted {
public:
    // Makes a bare node as the last child of `parent`. The parent's layout is not told (see OnChildAdded).
    static CViewNode* Create(CViewNode* parent);
    static RefPtr<CViewNode> CreateRoot();
    ~CViewNode() override;

    // The tree. Children are in drawing order: the last one is on top.
    class ChildIterator;
    struct ChildRange;
    ChildRange Children() const;
    CViewNode* GetParent() const { return parent_; }
    CViewNode* GetFirstChild() const { return first_child_.get(); }
    CViewNode* GetLastChild() const { return last_child_; }
    CViewNode* GetNextSibling() const { return next_sibling_.get(); }
    CViewNode* GetPreviousSibling() const { return previous_sibling_; }
    bool IsDescendantOf(const CViewNode* ancestor) const;
    // Depth first, this node first.
    CViewNode* FindById(int id);
    // Tells the layout of a new child; CreateElement does so for elements.
    void OnChildAdded(CViewNode* child);
    // Takes the child and its subtree out of the tree for good. They leave the focus chain, the pointer, timers and
    // animations at once, and are freed as soon as no event is being delivered to them.
    void RemoveChild(CViewNode* child);
    void RemoveFromParent();
    bool IsRemoved() const { return removed_; }
    void BringToFront();
    void SendToBack();
    // Moves the given children to the end of the child list, in the given order.
    void ReorderChildren(std::span<CViewNode* const> children);

    CElement* GetElement() const { return element_.get(); }
    // The nearest ancestor that has an element.
    CViewNode* GetElementAncestor() const;

    // Geometry. x and y are relative to the origin node (see below).
    int GetX() const { return x_; }
    int GetY() const { return y_; }
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    int GetAbsoluteX() const { return absolute_.X; }
    int GetAbsoluteY() const { return absolute_.Y; }
    UI_POINT GetPosition() const { return {x_, y_}; }
    // On the screen.
    UI_RECT GetBounds() const { return UI_RECT::FromSize(absolute_.X, absolute_.Y, width_, height_); }
    void SetX(int x);
    void SetY(int y);
    void SetWidth(int width);
    void SetHeight(int height);
    void SetPosition(UI_POINT position);
    void SetSize(int width, int height);
    // The same along an axis, for code that serves rows and columns alike.
    int GetStart(UI_AXIS axis) const { return axis == UI_AXIS_VERTICAL ? y_ : x_; }
    int GetAbsoluteStart(UI_AXIS axis) const { return axis == UI_AXIS_VERTICAL ? absolute_.Y : absolute_.X; }
    int GetLength(UI_AXIS axis) const { return axis == UI_AXIS_VERTICAL ? height_ : width_; }
    void SetStart(UI_AXIS axis, int start) { axis == UI_AXIS_VERTICAL ? SetY(start) : SetX(start); }
    void SetLength(UI_AXIS axis, int length) { axis == UI_AXIS_VERTICAL ? SetHeight(length) : SetWidth(length); }

    // Alignment in the parent, applied again whenever this node or an ancestor changes its size.
    void SetHorizontalAlignment(UI_ALIGNMENT alignment);
    void SetVerticalAlignment(UI_ALIGNMENT alignment);
    int GetMarginX() const { return margin_x_; }
    int GetMarginY() const { return margin_y_; }
    void SetMarginX(int margin);
    void SetMarginY(int margin);

    // x and y are relative to the origin node, which is the parent unless the parent hands its children another one.
    CViewNode* GetOriginNode() const { return origin_node_; }
    void SetOriginNode(CViewNode* origin);
    CViewNode* GetChildOrigin() const { return child_origin_; }
    void SetChildOrigin(CViewNode* origin) { child_origin_ = origin; }
    bool GetKeepParentOrigin() const { return keep_parent_origin_; }
    void SetKeepParentOrigin(bool on) { keep_parent_origin_ = on; }

    // An auto-sized node follows its visible children, or its text. AutoSize stands for both directions. A width
    // that follows the children adds the two extras.
    int GetAutoWidthExtra1() const { return auto_width_extra1_; }
    int GetAutoWidthExtra2() const { return auto_width_extra2_; }
    void SetAutoWidthExtra1(int extra) { auto_width_extra1_ = extra; }
    void SetAutoWidthExtra2(int extra) { auto_width_extra2_ = extra; }
    bool GetAutoSize() const { return auto_size_; }
    bool GetAutoWidth() const { return auto_width_; }
    bool GetAutoHeight() const { return auto_height_; }
    void SetAutoSize(bool on) { auto_size_ = on; }
    void SetAutoWidth(bool on) { auto_width_ = on; }
    void SetAutoHeight(bool on) { auto_height_ = on; }
    void AutoSize();

    // Moves the node into the nearest ancestor that clips its children, or else onto the screen.
    void ConstrainToClipAncestor();
    void SetConstrainOnResize(bool on) { constrain_on_resize_ = on; }

    CLayout* GetLayout() const { return layout_.get(); }
    // Gives the node a new layout of class T, runs it and returns it.
    template <typename T, typename... Args>
    T* SetLayout(Args&&... args);
    void Relayout();
    // Layouts leave an exempt node where it is, and its moves do not lay the parent out.
    bool IsLayoutExempt() const { return layout_exempt_; }
    void SetLayoutExempt(bool on) { layout_exempt_ = on; }

    // `action` runs at the next flush after any of the events in `mask` (UI_NODE_EVENT).
    CEventListener* AddListener(UINT32 mask, std::function<void()> action);
    void RemoveListener(CEventListener* listener);
    void NotifyListeners(UI_NODE_EVENT event);

    // Appearance.
    bool IsVisible() const { return visible_; }
    void SetVisible(bool visible);
    bool IsOnScreen() const;
    UINT8 GetAlpha() const { return alpha_; }
    void SetAlpha(UINT8 alpha);
    // The alpha with every ancestor's applied, below `above` (all of them when it is null), from the parent up.
    UINT8 GetEffectiveAlpha(const CViewNode* above = nullptr) const;
    UINT32 GetColor() const { return color_; }
    void SetColor(UINT32 color);
    UINT32 GetBackgroundColor() const { return background_color_; }
    void SetBackgroundColor(UINT32 color);
    bool GetClipChildren() const { return clip_children_; }
    void SetClipChildren(bool on);
    bool GetDrawShadow() const { return draw_shadow_; }
    bool GetDrawBorder() const { return draw_border_; }
    bool GetDrawFill() const { return draw_fill_; }
    void SetDrawShadow(bool on) { SetDrawFlag(draw_shadow_, on); }
    void SetDrawBorder(bool on) { SetDrawFlag(draw_border_, on); }
    void SetDrawFill(bool on) { SetDrawFlag(draw_fill_, on); }
    // Only a node that draws content has its element's Draw called. Colours, images and the flags above switch it on.
    void SetDrawsContent(bool on) { draws_content_ = on; }
    // Degrees, about the pivot.
    int GetRotation() const { return rotation_; }
    void SetRotation(int degrees);
    void SetPivotX(int x);
    void SetPivotY(int y);
    // Scales what the node draws, not its size.
    void SetScale(float scale);
    // The next render draws over the last one.
    void SetKeepContents(bool on) { keep_contents_ = on; }
    // Repaints this far beyond the bounds while UseDirtyOutset is set, for children that stick out.
    int GetDirtyOutset() const { return dirty_outset_; }
    void SetDirtyOutset(int outset);
    bool GetUseDirtyOutset() const { return use_dirty_outset_; }
    void SetUseDirtyOutset(bool on);
    bool GetDrawsContent() const { return draws_content_; }
    // Owners' own marks and value; the toolkit never reads them. A new value is composited again.
    bool GetUserFlag() const { return user_flag_; }
    void SetUserFlag(bool on) { user_flag_ = on; }
    bool GetUserFlag2() const { return user_flag2_; }
    void SetUserFlag2(bool on) { user_flag2_ = on; }
    float GetUserValue() const { return user_value_; }
    void SetUserValue(float value);
    // Nothing in the toolkit sets it.
    void* GetUserData() const { return user_data_; }
    bool GetOpaque() const { return opaque_; }
    void SetOpaque(bool on) { opaque_ = on; }
    // Composites the subtree from one snapshot.
    void SetCacheAsBitmap(bool on);
    // Blurs everything beneath the node, all over the screen.
    void SetBlurBehind(bool on);
    void SetColorMatrix(const std::optional<UI_COLOR_MATRIX>& matrix);

    // The background image is stretched over the node, and drawn only while DrawBackgroundImage is set.
    bool GetDrawBackgroundImage() const { return draw_background_image_; }
    void SetDrawBackgroundImage(bool on) { SetDrawFlag(draw_background_image_, on); }
    void SetBackgroundImageById(const IMAGE_REF& image);
    void SetBackgroundImageByName(std::string_view name);
    // Takes opaque 32-bit pixels of the node's size.
    void SetBackgroundImageFromMemory(ByteSpan pixels, const EFI_GUID& key);
    const SkBitmap* GetBackgroundImage() const { return background_image_; }

    // The content must be drawn again.
    void MarkDirty();
    // The same without asking for a render: listeners hear of the change and the next render draws the node.
    void NotifyChanged();
    bool IsDirty() const { return dirty_; }
    // The cached picture of the subtree is stale: of this node only, or of it and every ancestor.
    void InvalidateSnapshot();
    static void InvalidateAncestorSnapshots(CViewNode* node);
    // Frees the subtree's canvases when the node is hidden or wholly off the screen, and says whether it did.
    bool FreeCanvasIfOffscreen();
    // For a caller that writes the pixels itself: the node draws content from now on, and the next render clears
    // them unless the node keeps its contents. Empty when memory is short.
    std::span<UINT32> GetPixels();
    // The node's part of the screen must be composited again.
    void Invalidate();
    // Redraws the dirty nodes of the subtree, and frees the canvases of those that cannot be seen.
    void Render();
    const COffscreenCanvas* GetCanvas() const { return canvas_.get(); }

    // Input. A node takes the pointer only while it is interactive.
    int GetId() const { return id_; }
    void SetId(int id) { id_ = id; }
    bool IsInteractive() const { return interactive_; }
    void SetInteractive(bool on) { interactive_ = on; }
    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool on) { enabled_ = on; }
    bool IsFocusable() const { return focusable_; }
    void SetFocusable(bool on) { focusable_ = on; }
    // While this node has the focus, keys go to the next one of the focus chain.
    bool GetForwardKeys() const { return forward_keys_; }
    void SetForwardKeys(bool on) { forward_keys_ = on; }
    bool ContainsPoint(int x, int y) const { return GetBounds().Contains(x, y); }
    CViewNode* HitTest(int x, int y, bool interactive_only);

    // The first visible, enabled, focusable node with an element in `from`, its subtree or its later (earlier)
    // siblings. A subtree offers the child that last had the focus first. Null for a null start.
    static CViewNode* FindNextFocusable(CViewNode* from);
    static CViewNode* FindPreviousFocusable(CViewNode* from);
    // The same in plain tree order, passing over what the subtrees remember.
    static CViewNode* FindNextFocusableInOrder(CViewNode* from);
    static CViewNode* FindPreviousFocusableInOrder(CViewNode* from);
    CViewNode* GetFocusedChild() const { return focused_child_; }
    void SetFocusedChild(CViewNode* child);
    // The end of the chain of focused children; null without a focused child.
    CViewNode* GetFocusedDescendant() const;
    // A container that tracks the highlight keeps its last focused descendant marked after the focus has left.
    void SetTrackHighlight(bool on) { track_highlight_ = on; }
    void UpdateHighlight();
    bool IsHighlighted() const { return highlighted_; }

    // Events for the element, each delivered under a KeepAlive. Without an element, presses, releases, clicks elsewhere
    // and hovering go to the parent and the rest is dropped.
    bool OnKey(SETUP_ACTION action);
    // Offers the key to the ancestors, nearest first, until one handles it.
    bool SendKeyToAncestors(SETUP_ACTION action);
    void OnFocusGained();
    void OnFocusLost();
    void OnPointerDown(const UI_POINTER_EVENT& event);
    void OnPointerUp(const UI_POINTER_EVENT& event);
    void OnClick(const UI_POINTER_EVENT& event);
    void OnClickElsewhere(const UI_POINTER_EVENT& event);
    void OnThirdButton(const UI_POINTER_EVENT& event);
    // No node acts on these buttons; a press of one only becomes the pressed node, so that moves reach it as drags.
    void OnSecondaryDown(const UI_POINTER_EVENT&) {}
    void OnSecondaryUp(const UI_POINTER_EVENT&) {}
    void OnExtraButton1(const UI_POINTER_EVENT&) {}
    void OnExtraButton2(const UI_POINTER_EVENT&) {}
    void OnExtraButton3(const UI_POINTER_EVENT&) {}
    void OnDragMove(const UI_POINTER_EVENT& event);
    void OnPointerOver(const UI_POINTER_EVENT& event);
    void OnPointerLeave(const UI_POINTER_EVENT& event);
    void OnTimer();
    void SendMessage(UI_MESSAGE message);
    // To the nearest ancestor that has an element.
    void SendMessageToAncestors(UI_MESSAGE message);
    // To this node and its whole subtree, parents first.
    void BroadcastMessage(UI_MESSAGE message);

private:
    friend class CElement;
    friend class CRootElement;
    friend class CTreePainter;

    using PointerHandler = void (CElement::*)(const UI_POINTER_EVENT&);

    CViewNode();

    void Link(RefPtr<CViewNode> child, CViewNode* before);
    RefPtr<CViewNode> Unlink(CViewNode* child);
    void Restack(CViewNode* child, CViewNode* before);
    void MarkRemoved();
    void AttachLayout(std::unique_ptr<CLayout> layout);

    void MoveTo(UI_POINT position);
    void OnMoved(UI_AXIS axis);
    void Resize(UI_AXIS axis, int length);
    void UpdateAbsolutePosition();
    int GetActiveDirtyOutset() const { return use_dirty_outset_ ? dirty_outset_ : 0; }
    void ApplyAlignment();
    void AlignToParent();
    void AlignStaleBelow();
    void MarkAlignmentStale();
    void RunLayout();
    void RelayoutAndFit();
    void NotifyParentOfGeometry();

    void SetDrawFlag(bool& flag, bool on);
    void SetBackgroundImage(const SkBitmap* image);
    // Changes something that moves pixels about: the area is repainted as it was and as it will be.
    template <typename Property>
    void ChangeAppearance(Property& property, Property value);
    void InvalidateSubtree();
    void InvalidateArea(UI_RECT area);
    UI_RECT WithRotation(const UI_RECT& area) const;
    UI_RECT GetSubtreeArea() const;
    void RenderContent();
    void DrawContent();
    void FreeCanvases();
    bool IsOffScreen() const;

    void DeliverPointerEvent(PointerHandler handler, const UI_POINTER_EVENT& event);
    void BubblePointerEvent(PointerHandler handler, const UI_POINTER_EVENT& event);
    void DeliverEvent(void (CElement::*handler)());
    void SetHighlighted(bool on);

    CViewNode* parent_ = nullptr;
    RefPtr<CViewNode> first_child_;
    CViewNode* last_child_ = nullptr;
    RefPtr<CViewNode> next_sibling_;
    CViewNode* previous_sibling_ = nullptr;
    std::unique_ptr<CElement> element_;
    std::unique_ptr<CLayout> layout_;
    std::vector<RefPtr<CEventListener>> listeners_;
    NodeWatch focused_child_;
    NodeWatch highlighted_node_;

    std::unique_ptr<COffscreenCanvas> canvas_;
    std::unique_ptr<COffscreenCanvas> snapshot_;
    std::unique_ptr<UI_COLOR_MATRIX> color_matrix_;
    const SkBitmap* background_image_ = nullptr;
    NodeWatch origin_node_;
    NodeWatch child_origin_;
    void* user_data_ = nullptr;
    float user_value_ = 0;

    int id_ = 0;
    int x_ = 0;
    int y_ = 0;
    int width_ = 0;
    int height_ = 0;
    UI_POINT absolute_;
    UI_POINT pivot_;
    int rotation_ = 0;
    int margin_x_ = 0;
    int margin_y_ = 0;
    int dirty_outset_ = 0;
    int auto_width_extra1_ = 0;
    int auto_width_extra2_ = 0;
    UI_ALIGNMENT horizontal_alignment_ = UI_ALIGN_NONE;
    UI_ALIGNMENT vertical_alignment_ = UI_ALIGN_NONE;
    UINT32 color_ = 0;
    UINT32 background_color_ = 0;
    float scale_ = 1;
    UINT8 alpha_ = 255;

    bool removed_ = false;
    bool visible_ = true;
    bool dirty_ = true;
    bool draw_deferred_ = false;   // Its first picture is drawn when the compositor really needs it.
    bool canvases_freed_ = false;  // The subtree could not be seen at the last render.
    bool laying_out_ = false;
    bool child_changed_in_layout_ = false;
    bool draws_content_ = false;
    bool draw_background_image_ = false;
    bool draw_shadow_ = false;
    bool draw_border_ = true;
    bool draw_fill_ = true;
    bool keep_contents_ = false;
    bool clip_children_ = false;
    bool cache_as_bitmap_ = false;
    bool blur_behind_ = false;
    bool auto_size_ = false;
    bool auto_width_ = false;
    bool auto_height_ = false;
    bool constrain_on_resize_ = false;
    bool layout_exempt_ = false;
    bool interactive_ = false;
    bool enabled_ = false;
    bool focusable_ = false;
    bool forward_keys_ = false;
    bool track_highlight_ = false;
    bool highlighted_ = false;
    bool keep_parent_origin_ = false;
    bool use_dirty_outset_ = false;
    bool user_flag_ = false;
    bool user_flag2_ = false;
    bool opaque_ = false;
    // A node that is not stale stands where its alignment puts it, so a walk after a resize passes it by; an ancestor
    // of a stale node has `stale_below_`.
    bool alignment_stale_ = true;
    bool stale_below_ = false;
};

// For `for (CViewNode* child : node->Children())`. The loop must not remove or restack the children.
class CViewNode::ChildIterator {
public:
    explicit ChildIterator(CViewNode* node) : node_(node) {}

    CViewNode* operator*() const { return node_; }
    void operator++() { node_ = node_->GetNextSibling(); }
    bool operator==(const ChildIterator&) const = default;

private:
    CViewNode* node_;
};

struct CViewNode::ChildRange {
    CViewNode* First;

    ChildIterator begin() const { return ChildIterator(First); }
    ChildIterator end() const { return ChildIterator(nullptr); }
};

inline CViewNode::ChildRange CViewNode::Children() const {
    return {GetFirstChild()};
}

template <typename T, typename... Args>
T* CViewNode::SetLayout(Args&&... args) {
    auto layout = std::make_unique<T>(std::forward<Args>(args)...);
    T* attached = layout.get();
    AttachLayout(std::move(layout));
    return attached;
}
