#include "ui/element.h"

namespace {

void PassToParent(const CViewNode& node, void (CViewNode::*handler)(const UI_POINTER_EVENT&),
                  const UI_POINTER_EVENT& event) {
    if (CViewNode* parent = node.GetParent()) {
        (parent->*handler)(event);
    }
}

}  // namespace

CElement::CElement(CViewNode* parent) : node_(CViewNode::Create(parent)) {
    node_->element_.reset(this);
}

void CElement::OnPointerDown(const UI_POINTER_EVENT& event) {
    PassToParent(*node_, &CViewNode::OnPointerDown, event);
}

void CElement::OnPointerUp(const UI_POINTER_EVENT& event) {
    PassToParent(*node_, &CViewNode::OnPointerUp, event);
}

void CElement::OnClick(const UI_POINTER_EVENT& event) {
    PassToParent(*node_, &CViewNode::OnClick, event);
}

void CElement::OnClickElsewhere(const UI_POINTER_EVENT& event) {
    PassToParent(*node_, &CViewNode::OnClickElsewhere, event);
}

void CElement::OnThirdButton(const UI_POINTER_EVENT& event) {
    PassToParent(*node_, &CViewNode::OnThirdButton, event);
}

void CElement::OnPointerOver(const UI_POINTER_EVENT& event) {
    PassToParent(*node_, &CViewNode::OnPointerOver, event);
}

void CElement::OnPointerLeave(const UI_POINTER_EVENT& event) {
    PassToParent(*node_, &CViewNode::OnPointerLeave, event);
}
