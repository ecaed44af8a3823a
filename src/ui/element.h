#pragma once

#include <utility>

#include "ui/render/offscreen_canvas.h"
#include "ui/view_node.h"

class CControl;
class CWidget;

// The identity of a class that other code must recognise. Such a class has `static constexpr CLASS_INFO kClassInfo`
// and returns its address from GetClassInfo.
struct CLASS_INFO {
    const CHAR16* Name;
};

// The behaviour of a view node: it draws the node and handles its events. Make one with CreateElement.
class CElement {
public:
    // Makes the element's node under `parent`; from then on that node owns the element.
    explicit CElement(CViewNode* parent);
    virtual ~CElement() = default;
    CElement(const CElement&) = delete;
    CElement& operator=(const CElement&) = delete;

    CViewNode* GetNode() const { return node_; }

    virtual const CLASS_INFO* GetClassInfo() const { return nullptr; }
    bool IsClass(const CLASS_INFO* info) const { return info && GetClassInfo() == info; }
    virtual CWidget* AsWidget() { return nullptr; }
    virtual CControl* AsControl() { return nullptr; }

    // Draws over the node's background, in the node's own coordinates.
    virtual void Draw(COffscreenCanvas&) {}

    // By default these go on to the parent node, so a bare element is transparent to the pointer.
    virtual void OnPointerDown(const UI_POINTER_EVENT& event);
    virtual void OnPointerUp(const UI_POINTER_EVENT& event);
    virtual void OnClick(const UI_POINTER_EVENT& event);
    virtual void OnClickElsewhere(const UI_POINTER_EVENT& event);
    virtual void OnThirdButton(const UI_POINTER_EVENT& event);
    virtual void OnPointerOver(const UI_POINTER_EVENT& event);
    virtual void OnPointerLeave(const UI_POINTER_EVENT& event);
    virtual void OnDragMove(const UI_POINTER_EVENT&) {}
    // The hover has ended without a leave event. It must not call its owner.
    virtual void OnHoverReset() {}

    // Returns whether the key was handled; if not, the ancestors are asked.
    virtual bool OnKey(SETUP_ACTION) { return false; }
    // The way by which keys from the node reach OnKey; a control closes it while it is disabled.
    virtual bool DeliverKey(SETUP_ACTION action) { return OnKey(action); }
    virtual void OnFocusGained() {}
    virtual void OnFocusLost() {}
    virtual void OnHighlightChanged() {}
    virtual void OnMessage(UI_MESSAGE) {}
    virtual void OnTimer() {}

    // Called by the node's setters, also when the value stays the same.
    virtual void OnXChanged() {}
    virtual void OnYChanged() {}
    virtual void OnWidthChanged() {}
    virtual void OnHeightChanged() {}

    // The node has left the tree. The place to give back anything global; it must not change the tree.
    virtual void OnRemoved() {}

private:
    CViewNode* node_;
};

// Makes an element with its node under `parent` and tells the parent's layout. The tree owns the result.
template <typename T, typename... Args>
T* CreateElement(CViewNode* parent, Args&&... args) {
    T* element = new T(parent, std::forward<Args>(args)...);
    parent->OnChildAdded(element->GetNode());
    return element;
}

// The node's element when its class identity is that of T. Null otherwise, and for a null node.
template <typename T>
T* ElementOf(const CViewNode* node) {
    CElement* element = node ? node->GetElement() : nullptr;
    return element && element->IsClass(&T::kClassInfo) ? static_cast<T*>(element) : nullptr;
}

// The nearest ancestor's element of class T, or null.
template <typename T>
T* FindAncestorElement(const CViewNode* node) {
    for (const CViewNode* ancestor = node->GetParent(); ancestor; ancestor = ancestor->GetParent()) {
        if (T* element = ElementOf<T>(ancestor)) {
            return element;
        }
    }
    return nullptr;
}
