#include "setup/items/item.h"

#include <algorithm>

#include "ui/theme.h"

namespace {

bool TakesFocus(ElementKind kind) {
    using enum ElementKind;
    constexpr ElementKind kFocusable[] = {kButton,     kSlider, kOptionList,  kEditBox,    kDropDown,
                                          kListButton, kClock,  kImageButton, kActionItem, kTreeNode};
    return std::ranges::find(kFocusable, kind) != std::end(kFocusable);
}

// Setup's texts are light on its dark pages, and grey where they cannot be used. The controls themselves start dark
// grey, so every element whose control draws a text of its own is given the page's colours first; its own come after
// them.
Layout PageTextColors(ElementKind kind) {
    using enum ElementKind;
    constexpr ElementKind kWithText[] = {kLabel,      kButton,      kSlider,          kEditBox,
                                         kDropDown,   kPicture,     kDatePicker,      kTimePicker,
                                         kActionItem, kImageButton, kCrossFadePicture};
    Layout colors;
    if (std::ranges::find(kWithText, kind) != std::end(kWithText)) {
        colors.reserve(kTypicalLayoutSize);
        colors.push_back({UI_ATTR_COLOR, theme::kText});
        colors.push_back({UI_ATTR_COLOR_DISABLED, theme::kTextDisabled});
    }
    return colors;
}

void Detach(SETUP_ITEM& item) {
    item.Parent = nullptr;
    if (CViewNode* node = item.Node()) {
        node->RemoveFromParent();
    }
}

}  // namespace

SETUP_ITEM::SETUP_ITEM(ElementKind kind) : Kind(kind), Attributes(PageTextColors(kind)), Focusable(TakesFocus(kind)) {}

SETUP_ITEM::~SETUP_ITEM() {
    Detach(*this);
    for (const ItemRef& child : Children) {
        child->Parent = nullptr;
    }
}

void AppendChildItem(SETUP_ITEM& parent, ItemRef child) {
    child->Parent = &parent;
    parent.Children.push_back(std::move(child));
}

void RemoveChildItem(SETUP_ITEM& parent, SETUP_ITEM& child) {
    if (child.Parent == &parent) {
        const ItemRef removed = &child;
        std::erase(parent.Children, removed);
        Detach(child);
    }
}

void RemoveChildItems(SETUP_ITEM& parent) {
    while (!parent.Children.empty()) {
        RemoveChildItem(parent, *parent.Children.back());
    }
}

SETUP_ITEM* FindItem(const SETUP_ITEM& tree, const std::function<bool(const SETUP_ITEM&)>& matches) {
    for (const ItemRef& child : tree.Children) {
        if (matches(*child)) {
            return child.get();
        }
        if (SETUP_ITEM* found = FindItem(*child, matches)) {
            return found;
        }
    }
    return nullptr;
}

SETUP_ITEM* FindItemByKey(const SETUP_ITEM& tree, UINT32 key) {
    return FindItem(tree, [key](const SETUP_ITEM& item) { return item.Key == key; });
}
