#pragma once

#include <functional>

#include "ui/controls/label.h"

// What a row does when it is chosen.
using CActionDelegate = std::function<void(size_t index)>;

// A row of a list. It is lit with the focused look while the keyboard focus stays with the list.
class CListItem : public CLabel {
public:
    CListItem(CViewNode* parent, int width);

    void SetDelegate(CActionDelegate delegate, size_t index);
    void SetColors(const PER_STATE<UINT32>& text, const PER_STATE<UINT32>& background);
    void SetLit(bool lit);

    void ApplyAttributes(UI_ATTRIBUTE_LIST attributes) override;
    void FireAction() override;
    CViewNode* GetContentNode() override { return nullptr; }

    void OnClick(const UI_POINTER_EVENT& event) override;

private:
    CActionDelegate delegate_;
    size_t index_ = 0;
};
