#include "setup/items/item_tree.h"

#include "engine/hii_strings.h"
#include "platform/scope.h"
#include "setup/items/item_events.h"
#include "setup/items/page_table.h"
#include "setup/items/widget_factory.h"
#include "setup/setup_run.h"
#include "ui/event_listener.h"
#include "ui/root_element.h"
#include "ui/scale.h"

namespace {

// Layout margins and spacings are missing here because containers scale those themselves. The least height of a
// label, a picture's label position and a curve's origin follow the width, as every layout table of the board expects.
UI_ATTRIBUTE ScaleAttribute(const UI_ATTRIBUTE& attribute) {
    switch (attribute.Id) {
    case UI_ATTR_X:
    case UI_ATTR_WIDTH:
    case UI_ATTR_CONTENT_X:
    case UI_ATTR_TEXT_X:
    case UI_ATTR_TEXT_Y:
    case UI_ATTR_ICON_SIZE:
    case UI_ATTR_LABEL_WIDTH:
    case UI_ATTR_CURVE_OFFSET_X:
    case UI_ATTR_CURVE_OFFSET_Y:
    case UI_ATTR_MAX_HEIGHT:
    case UI_ATTR_LABEL_X:
    case UI_ATTR_LABEL_Y:
    case UI_ATTR_BUTTON_WIDTH:
    case UI_ATTR_FIELD_WIDTH:
        return {attribute.Id, ScaleX(attribute.Int())};
    case UI_ATTR_Y:
    case UI_ATTR_HEIGHT:
    case UI_ATTR_CONTENT_Y:
    case UI_ATTR_BUTTON_HEIGHT:
    case UI_ATTR_FIELD_HEIGHT:
        return {attribute.Id, ScaleY(attribute.Int())};
    case UI_ATTR_FONT_SIZE:
        return {attribute.Id, ScaleFont(attribute.Int())};
    default:
        return attribute;
    }
}

bool IsOnShownPage(const SETUP_ITEM& item) {
    return gRun.ShownPage == &item.Root();
}

CViewNode* GetParentNode(const SETUP_ITEM& item) {
    if (!item.Parent) {
        return CRootElement::GetInstance().GetPageRoot();
    }
    if (item.Parent->Kind == ElementKind::kViewNode) {
        return item.Parent->ViewNode.get();
    }
    return item.Parent->Widget ? item.Parent->Widget->GetContentNode() : nullptr;
}

// The scaled list lives only for ApplyAttributes, so one kept list spares each widget of a page a pool allocation and
// its free. A widget that is made while another one takes its attributes gets a list of its own.
void ApplyScaledAttributes(CControl& widget, const Layout& attributes) {
    static Layout kept;
    static bool in_use = false;
    if (in_use) {
        return widget.ApplyAttributes(BuildAttributeList(attributes));
    }
    const ScopedValue using_kept(in_use, true);
    kept.clear();
    for (const UI_ATTRIBUTE& attribute : attributes) {
        kept.push_back(ScaleAttribute(attribute));
    }
    widget.ApplyAttributes(kept);
}

void CreateWidget(SETUP_ITEM& item, CViewNode* parent) {
    CControl* widget = CreateItemWidget(item.Kind, parent);
    item.Widget = widget;
    for (const auto& prepare : item.Preparations) {
        prepare(*widget);
    }
    ApplyScaledAttributes(*widget, item.Attributes);
    widget->SetCallbackContext(&item);
    widget->SetCallback(OnItemEvent);
    widget->SetFocusable(item.Focusable);
    item.DirtyLevel = ITEM_DIRTY_DATA;
}

void UpdateItemData(SETUP_ITEM& item) {
    if (item.Binding.Data) {
        item.Data = item.Binding.Data();
        item.Widget->SetData(item.Data);
    }
}

void UpdateItemText(SETUP_ITEM& item) {
    if (item.Binding.Value) {
        item.Value = item.Binding.Value();
        item.Widget->SetValueKind(item.ValueKind);
        item.Widget->SetShownValue(item.Value);
    }
}

void UpdateItemState(SETUP_ITEM& item) {
    if (item.Binding.State) {
        item.State = item.Binding.State();
    }
    // Showing a page is ShowPage's business.
    if (item.Parent) {
        item.Widget->SetState(item.State);
    }
    if (IsOnShownPage(item)) {
        item.Widget->RegisterFocusable();
    }
}

void ApplyDirtyLevel(SETUP_ITEM& item) {
    const ITEM_DIRTY level = std::exchange(item.DirtyLevel, ITEM_CLEAN);
    if (level >= ITEM_DIRTY_DATA) {
        UpdateItemData(item);
    }
    if (level >= ITEM_DIRTY_TEXT) {
        UpdateItemText(item);
    }
    if (level >= ITEM_DIRTY_STATE) {
        UpdateItemState(item);
    }
}

ITEM_DIRTY FindChange(const SETUP_ITEM& item) {
    const ITEM_BINDING& binding = item.Binding;
    if (binding.Data && binding.Data() != item.Data) {
        return ITEM_DIRTY_DATA;
    }
    if (binding.Value && binding.Value() != item.Value) {
        return ITEM_DIRTY_TEXT;
    }
    return binding.State && binding.State() != item.State ? ITEM_DIRTY_STATE : ITEM_CLEAN;
}

// A bare node holds its subtree's widgets, which go with it.
void DropViewNodes(SETUP_ITEM& tree) {
    tree.ViewNode = nullptr;
    for (const ItemRef& child : tree.Children) {
        DropViewNodes(*child);
    }
}

CViewNode* FindFocusTarget(const SETUP_ITEM& item) {
    CViewNode* node = item.Node();
    CViewNode* target = CViewNode::FindNextFocusable(node);
    return target && (target == node || target->IsDescendantOf(node)) ? target : nullptr;
}

void RefreshTree(SETUP_ITEM& tree, bool settle_new_widgets) {
    if (tree.DirtyLevel == ITEM_DIRTY_REBUILD) {
        ReleaseItemTreeWidgets(tree);
    }
    bool created = false;
    if (tree.Kind == ElementKind::kViewNode) {
        // Its node has nothing to be given: only its children are passed on.
        if (!tree.ViewNode) {
            tree.ViewNode = CreateItemViewNode();
        }
        tree.DirtyLevel = ITEM_CLEAN;
    } else if (!tree.Widget) {
        CViewNode* parent = GetParentNode(tree);
        if (!parent) {
            return;
        }
        CreateWidget(tree, parent);
        created = true;
    }
    if (tree.Widget) {
        ApplyDirtyLevel(tree);
    }
    for (size_t i = 0; i < tree.Children.size(); ++i) {
        RefreshTree(*tree.Children[i], settle_new_widgets);
    }
    if (created && settle_new_widgets) {
        CEventListenerList::GetInstance().FlushPending();
    }
}

}  // namespace

void RefreshItemTree(SETUP_ITEM& tree) {
    RefreshTree(tree, false);
}

void BuildItemTree(SETUP_ITEM& tree) {
    const HiiStringReuse reuse;
    RefreshTree(tree, true);
}

void MarkChangedItems(SETUP_ITEM& tree) {
    if (!tree.Node()) {
        return;
    }
    if (tree.DirtyLevel < ITEM_DIRTY_DATA) {
        tree.Mark(FindChange(tree));
    }
    for (const ItemRef& child : tree.Children) {
        MarkChangedItems(*child);
    }
}

void RefreshChangedItems(SETUP_ITEM& tree) {
    if (tree.Root().Node()) {
        // A text that changed is read once to find the change and once more to show it.
        const HiiStringReuse reuse;
        MarkChangedItems(tree);
        RefreshItemTree(tree);
    }
}

void ReleaseItemTreeWidgets(SETUP_ITEM& tree) {
    if (CViewNode* node = tree.Node()) {
        node->RemoveFromParent();
    }
    DropViewNodes(tree);
}

void RegisterItemTree(const SETUP_ITEM& tree) {
    if (tree.Widget) {
        tree.Widget->RegisterFocusable();
    }
    for (const ItemRef& child : tree.Children) {
        RegisterItemTree(*child);
    }
}

void SetItemState(SETUP_ITEM& item, CONTROL_STATE state) {
    item.State = state;
    if (item.Widget) {
        UpdateItemState(item);
    }
}

void SetItemVisible(SETUP_ITEM& item, bool visible) {
    SetItemState(item, visible ? CONTROL_STATE_NORMAL : CONTROL_STATE_HIDDEN);
}

void SetItemAttributes(SETUP_ITEM& item, const Layout& attributes) {
    MergeLayout(item.Attributes, attributes);
    if (item.Widget) {
        ApplyScaledAttributes(*item.Widget, item.Attributes);
        item.Widget->UpdateVisualState();
    }
}

bool FocusItem(const SETUP_ITEM& item) {
    const NodeWatch target = FindFocusTarget(item);
    if (!target) {
        return false;
    }
    // Rows find their places only when the deferred listeners have run.
    CEventListenerList::GetInstance().FlushPending();
    CFocusManager::GetInstance().SetFocus(target);
    if (target) {
        gLastFocusedNode = target;
        target->SendMessageToAncestors(UI_MSG_REVEAL_FOCUSED);
    }
    return true;
}

bool CanTakeFocus(const SETUP_ITEM& item) {
    return FindFocusTarget(item) != nullptr;
}

SETUP_ITEM* FindFocusedItem(const SETUP_ITEM& tree) {
    const CViewNode* focused = CFocusManager::GetInstance().GetFocused();
    return focused ? FindItem(tree, [focused](const SETUP_ITEM& item) { return item.Node() == focused; }) : nullptr;
}

Layout BuildAttributeList(const Layout& attributes) {
    Layout scaled;
    scaled.reserve(attributes.size());
    for (const UI_ATTRIBUTE& attribute : attributes) {
        scaled.push_back(ScaleAttribute(attribute));
    }
    return scaled;
}
