#pragma once

#include <array>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "ui/attribute.h"
#include "ui/control_event.h"
#include "ui/input/focus_manager.h"
#include "ui/widget.h"

class CTextElement;

enum CONTROL_STATE : UINT8 { CONTROL_STATE_NORMAL = 0, CONTROL_STATE_DISABLED = 1, CONTROL_STATE_HIDDEN = 2 };

// The index of every per-state array.
enum VISUAL_STATE { VISUAL_NORMAL, VISUAL_FOCUSED, VISUAL_DISABLED, VISUAL_HOVER, VISUAL_HOVER_FOCUSED };

template <typename T>
using PER_STATE = std::array<T, VISUAL_HOVER_FOCUSED + 1>;

// The edge of the viewport to which a target is scrolled.
enum SCROLL_EDGE { SCROLL_TO_START = 1, SCROLL_TO_END = 2 };

// The node that last gained the focus. As UI_MSG_FOCUS_GAINED rises, each container puts its own node here.
extern NodeWatch gLastFocusedNode;

// The base of every control and container. It is configured by its attributes first, then given its data, its value
// kind and its value. A control can itself be the context of the controls that it is built from.
class CControl : public CWidget, public CONTROL_CONTEXT {
public:
    explicit CControl(CViewNode* parent);

    // A class calls its base first and then walks the list for its own ids.
    virtual void ApplyAttributes(UI_ATTRIBUTE_LIST attributes);
    void Configure(std::initializer_list<UI_ATTRIBUTE> attributes) { ApplyAttributes(attributes); }

    void SetCallback(CONTROL_CALLBACK callback) { callback_ = std::move(callback); }
    void SetCallbackContext(CONTROL_CONTEXT* context) { context_ = context; }
    CONTROL_CONTEXT* GetCallbackContext() const { return context_; }

    virtual void SetData(UI_DATA data) { data_ = std::move(data); }
    virtual void SetValueKind(UI_VALUE_KIND kind) { value_kind_ = kind; }
    // An empty value clears what is shown.
    virtual void SetShownValue(UI_VALUE value) { shown_value_ = std::move(value); }
    const UI_DATA& GetData() const { return data_; }
    UI_VALUE_KIND GetValueKind() const { return value_kind_; }
    const UI_VALUE& GetShownValue() const { return shown_value_; }

    virtual void SetState(CONTROL_STATE state);
    CONTROL_STATE GetState() const { return state_; }
    // Neither disabled nor hidden.
    bool IsOperable() const { return state_ == CONTROL_STATE_NORMAL; }
    virtual void SetFocusable(bool focusable) { GetNode()->SetFocusable(focusable); }
    // Enters a focusable control in the focus chain, or updates its entry.
    virtual void RegisterFocusable();
    bool IsHovered() const { return hovered_; }
    bool IsFocused() const { return focused_; }
    int GetOrientation() const { return orientation_; }
    // The axis of a strip; another orientation leaves a container's layout as it is.
    std::optional<UI_AXIS> GetStripAxis() const {
        return orientation_ == UI_AXIS_VERTICAL || orientation_ == UI_AXIS_HORIZONTAL
                   ? std::optional(static_cast<UI_AXIS>(orientation_))
                   : std::nullopt;
    }
    // A latched control has its disabled look and stays enabled. UpdateVisualState shows the change.
    void SetLatched(bool latched) { latched_ = latched; }

    // Where a page builder creates the children; null for a control that takes none.
    virtual CViewNode* GetContentNode() { return nullptr; }
    // Activates the control as a click would.
    virtual void FireAction() {}
    // Applies the border and fill of the visual state; classes add text colours and images. Colour 0 means "keep".
    virtual void UpdateVisualState();
    VISUAL_STATE GetVisualState() const;

    void SetFont(const EFI_GUID& font) { font_guid_ = font; }
    // An image id of 0 names a whole-image file by its GUID; another id is an image of the package with that GUID.
    // The next UpdateVisualState shows it.
    void SetNormalImage(const EFI_GUID& guid, UINT16 id) { SetStateImage(VISUAL_NORMAL, guid, id); }
    void SetFocusedImageRef(const EFI_GUID& guid, UINT16 id) { SetStateImage(VISUAL_FOCUSED, guid, id); }
    void SetHoverImageRef(const EFI_GUID& guid, UINT16 id) { SetStateImage(VISUAL_HOVER, guid, id); }
    // The state's image file when one is given, else its package image when that has an id.
    std::optional<IMAGE_REF> GetStateImage(VISUAL_STATE state) const;

    CControl* AsControl() final { return this; }
    void OnPointerOver(const UI_POINTER_EVENT& event) override;
    void OnPointerLeave(const UI_POINTER_EVENT& event) override;
    void OnHoverReset() override;
    // Turns the navigation keys into messages for the containers.
    bool OnKey(SETUP_ACTION action) override;
    // While the control is not operable OnKey sees no key: the focus can still move on, and nothing fires or edits.
    bool DeliverKey(SETUP_ACTION action) final;
    void OnFocusGained() override;
    void OnFocusLost() override;
    void OnHighlightChanged() override;
    // Passes the focus messages and UI_MSG_REVEAL_FOCUSED on; the rest ends here.
    void OnMessage(UI_MESSAGE message) override;
    void OnRemoved() override;

protected:
    bool HasCallback() const { return static_cast<bool>(callback_); }
    // A callback and a context.
    bool HasOwner() const { return callback_ && context_; }
    // An owner and a focusable node: the usual condition for reporting, and for the hand cursor.
    bool IsActionable() const { return HasOwner() && GetNode()->IsFocusable(); }
    // Calls the callback, if any. It may release the page or run a modal loop; within an event the control survives it.
    void Report(CONTROL_EVENT& event);
    void Report(UINT32 action, UI_VALUE value = {});

    static CHAR16 GetLastKeyChar();
    static UINT16 GetLastScanCode();
    // Gives the focus to the node, when there is one, and returns whether there was.
    static bool MoveFocusTo(CViewNode* node);
    static CViewNode* FindFocusCandidate(FOCUS_CANDIDATE kind);
    // Edits of the focus chain, for controls whose parts join it only for a while.
    static void ReorderFocusNodes(std::span<CViewNode* const> nodes);
    static void InsertFocusNodesAfter(CViewNode* node, std::span<CViewNode* const> nodes);
    // `nodes` follow `node` in the chain.
    static void RemoveFocusNodes(CViewNode* node, std::span<CViewNode* const> nodes);
    // The key that a navigation message stands for.
    static std::optional<SETUP_ACTION> KeyOfMessage(UI_MESSAGE message);
    // A container's part in UI_MSG_FOCUS_GAINED: records the focused child, passes the message on and moves the
    // highlight.
    void RecordFocusedChild(bool move_highlight = true);

    // Moves `content` so that `target` lies `margin` inside the given edge of `viewport`: over 100 ms, or at once and
    // vertically.
    void AnimateScrollTo(CViewNode* content, const CViewNode* target, const CViewNode* viewport, int margin,
                         UI_AXIS axis, SCROLL_EDGE edge);
    void ScrollTo(CViewNode* content, const CViewNode* target, const CViewNode* viewport, int margin, SCROLL_EDGE edge);
    // Leaves the content where it is now.
    void StopScrolling();

    // The extra image that serves as the state's icon, when it has an id.
    std::optional<IMAGE_REF> GetStateIcon(VISUAL_STATE state) const;
    // Hands the font and the text size on, where attributes gave them.
    void ApplyFont(CTextElement& text) const;
    // Hand the layout parameters on, scaled to the screen.
    void ApplyLayoutMargins(CLayout& layout) const;
    void ApplyLayoutStrip(CLayout& layout, UI_AXIS axis) const;
    void SetStateImage(VISUAL_STATE state, const EFI_GUID& guid, UINT16 id);

    CONTROL_STATE state_ = CONTROL_STATE_NORMAL;
    bool hovered_ = false;
    bool focused_ = false;
    bool highlighted_ = false;
    bool latched_ = false;

    UI_VALUE_KIND value_kind_ = UI_VALUE_NONE;
    UI_VALUE shown_value_;
    UI_DATA data_;

    PER_STATE<UINT32> text_colors_{0xFF404040};
    PER_STATE<UINT32> background_colors_{};
    PER_STATE<UINT32> border_colors_{0xFFFFFFFF, 0xFFF2B700, 0, 0xFFF2B700, 0};
    PER_STATE<UINT32> fill_colors_{0x33FFFFFF, 0x33FFFFFF, 0x0CFFFFFF, 0x33FFFFFF, 0};
    UINT32 alt_text_color_ = 0;
    PER_STATE<std::optional<EFI_GUID>> image_files_{};
    PER_STATE<IMAGE_REF> image_refs_{};
    std::array<IMAGE_REF, 5> extra_images_{};
    std::optional<EFI_GUID> font_guid_;
    std::optional<std::u16string> text_buffer_;
    // The classes that show a text apply the record to it themselves, each with its own sense.
    std::optional<UI_ALIGNMENT> text_alignment_;
    int text_size_ = 0;  // 0 keeps the text element's own.

    // As the page gave it; -1 when it gave none. Only 0 and 1 name a strip's axis.
    int orientation_ = -1;
    int cross_extent_ = 0;
    int layout_margin_x_ = 0;
    int layout_margin_y_ = 0;
    int layout_spacing_x_ = 0;
    int layout_spacing_y_ = 0;
    int layout_start_offset_ = 0;
    int item_spacing_ = 0;

private:
    void ApplyNodeAttribute(const UI_ATTRIBUTE& attribute);
    void ApplyColorAttribute(const UI_ATTRIBUTE& attribute);
    void ApplyImageAttribute(const UI_ATTRIBUTE& attribute);
    void ApplyParameterAttribute(const UI_ATTRIBUTE& attribute);
    void OnScrollStep(double progress);
    void RestoreCursor();

    CONTROL_CALLBACK callback_;
    CONTROL_CONTEXT* context_ = nullptr;
    bool shows_hand_ = false;
    // Made at the first scroll: most controls never scroll anything, and a page of many rows makes hundreds of them.
    struct Scroll {
        explicit Scroll(CControl& control);

        CAnimator Animator;
        NodeWatch Node;
        UI_POINT Start;
        UI_POINT End;
    };
    std::unique_ptr<Scroll> scroll_;
};

// The node's element when it is a control. Null otherwise, and for a null node.
CControl* ControlOf(const CViewNode* node);
