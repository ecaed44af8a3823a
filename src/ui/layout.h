#pragma once

#include <span>
#include <vector>

class CViewNode;

// Places the children of the node that owns it. Each layout reads the parameters that it has a use for.
class CLayout {
public:
    virtual ~CLayout() = default;

    virtual void Layout(CViewNode& node) = 0;
    // By default the item list follows and the node is laid out. A removed child is still alive during the call.
    virtual void OnChildAdded(CViewNode& node, CViewNode& child);
    virtual void OnChildRemoved(CViewNode& node, CViewNode& child);
    // Puts the children back in the order in which they were added, which raising one of them upsets, and lays them
    // out. Children that are not items come first.
    virtual void ApplyItemOrder(CViewNode& node);

    void SetMarginX(int margin) { margin_x_ = margin; }
    void SetMarginY(int margin) { margin_y_ = margin; }
    void SetSpacingX(int spacing) { spacing_x_ = spacing; }
    void SetSpacingY(int spacing) { spacing_y_ = spacing; }
    void SetVertical(bool vertical) { vertical_ = vertical; }
    void SetStartOffset(int offset) { start_offset_ = offset; }
    void SetSpacing(int spacing) { spacing_ = spacing; }

    // The children in the order in which they were added.
    std::span<CViewNode* const> GetItems() const { return items_; }

protected:
    void AppendItem(CViewNode& child) { items_.push_back(&child); }
    void RemoveItem(CViewNode& child) { std::erase(items_, &child); }

    int margin_x_ = 0;
    int margin_y_ = 0;
    int spacing_x_ = 0;
    int spacing_y_ = 0;
    bool vertical_ = false;
    int start_offset_ = 0;
    int spacing_ = 0;

private:
    std::vector<CViewNode*> items_;
};
