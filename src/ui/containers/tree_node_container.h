#pragma once

#include "ui/control.h"
#include "ui/image_ids.h"

class CTreeLayout;

// One row of a tree: a title with an expand arrow and an action icon, and below it the child items. Enter, or a click
// on the action icon, reports CONTROL_ACTION_ACTIVATE with the value 0. It reports CONTROL_ACTION_ITEM_FOCUSED when it
// gets the focus.
class CTreeNodeContainer final : public CControl {
public:
    static constexpr CLASS_INFO kClassInfo{u"CTreeNodeContainer"};
    static constexpr int kTitleHeight = 23;

    explicit CTreeNodeContainer(CViewNode* parent);

    void Expand() { SetExpanded(true); }
    void Collapse() { SetExpanded(false); }
    bool IsExpanded() const { return expanded_; }

    const CLASS_INFO* GetClassInfo() const override { return &kClassInfo; }
    void ApplyAttributes(UI_ATTRIBUTE_LIST attributes) override;
    void SetShownValue(UI_VALUE value) override;
    void SetState(CONTROL_STATE state) override;
    CViewNode* GetContentNode() override { return children_node_; }
    void Draw(COffscreenCanvas& canvas) override;
    void OnClick(const UI_POINTER_EVENT& event) override;
    void OnThirdButton(const UI_POINTER_EVENT&) override {}
    void OnPointerOver(const UI_POINTER_EVENT& event) override;
    void OnPointerLeave(const UI_POINTER_EVENT& event) override;
    bool OnKey(SETUP_ACTION action) override;
    void UpdateVisualState() override;
    void OnFocusGained() override;
    void OnFocusLost() override;
    void OnMessage(UI_MESSAGE message) override;
    void OnWidthChanged() override;
    void OnHeightChanged() override;

private:
    void ApplyOwnAttribute(const UI_ATTRIBUTE& attribute);
    void SetExpanded(bool expanded);
    void DrawIcon(COffscreenCanvas& canvas, UINT16 id, UI_ALIGNMENT side) const;
    void ReportActivation();
    void KeepTitleInView();
    bool IsFirstInList() const;
    void FitToItems();

    bool ShowsItems() const;
    CTreeNodeContainer* FindLastShownRow();
    CTreeNodeContainer* FindPreviousItem() const;
    CTreeNodeContainer* FindNextItem() const;
    void MoveByPage(bool down);

    CViewNode* children_node_;
    CTextElement* title_;
    CTreeLayout* layout_;
    UINT16 expanded_image_ = image::kTreeExpanded;
    UINT16 collapsed_image_ = image::kTreeCollapsed;
    UINT16 action_image_ = 0;
    UINT16 action_hot_image_ = 0;
    bool expandable_ = false;
    bool expanded_ = false;
    bool action_hot_ = false;
};
