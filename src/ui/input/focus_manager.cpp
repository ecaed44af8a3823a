#include "ui/input/focus_manager.h"

#include <algorithm>

#include "platform/state_reset.h"
#include "ui/input/input_manager.h"
#include "ui/render/compositor.h"
#include "ui/view_node.h"

namespace {

CFocusManager gFocusManager;

const StateReset kReset([] { gFocusManager = {}; });

// The first node of a run of entries that is still in the tree and, if asked, enabled.
template <typename Iterator>
CViewNode* FirstNodeOf(Iterator entry, Iterator end, bool enabled_only) {
    entry = std::find_if(entry, end, [&](const auto& e) { return e.Node && (e.Enabled || !enabled_only); });
    return entry != end ? entry->Node.Get() : nullptr;
}

}  // namespace

CFocusManager& CFocusManager::GetInstance() {
    return gFocusManager;
}

std::vector<CFocusManager::Entry>::iterator CFocusManager::Find(const CViewNode* node) {
    return std::find_if(chain_.begin(), chain_.end(), [&](const Entry& entry) { return node && entry.Node == node; });
}

bool CFocusManager::IsEnabled(const CViewNode* node) {
    const auto entry = Find(node);
    return entry != chain_.end() && entry->Enabled;
}

void CFocusManager::DropRemovedNodes() {
    std::erase_if(chain_, [](const Entry& entry) { return !entry.Node; });
}

void CFocusManager::OnKey(SETUP_ACTION action) {
    CViewNode* focused = focused_;
    if (!focused) {
        if (CViewNode* target = CCompositor::GetInstance().GetKeyTarget()) {
            target->OnKey(action);
        }
        return;
    }
    CViewNode* next = focused->GetForwardKeys() ? FirstNodeOf(Find(focused) + 1, chain_.end(), false) : nullptr;
    const KeepAlive keep_alive(focused);
    if (!(next ? next : focused)->OnKey(action)) {
        focused->SendKeyToAncestors(action);
    }
}

void CFocusManager::SetNodeEnabled(CViewNode* node, bool enabled) {
    if (const auto entry = Find(node); entry != chain_.end()) {
        entry->Enabled = enabled;
        return;
    }
    if (chain_.size() == chain_.capacity()) {
        DropRemovedNodes();
    }
    chain_.push_back({node, enabled});
}

void CFocusManager::ReorderNodes(std::span<CViewNode* const> nodes) {
    std::vector<Entry> ordered;
    std::vector<Entry*> places;
    for (const CViewNode* node : nodes) {
        if (const auto entry = Find(node); entry != chain_.end()) {
            ordered.push_back(*entry);
            places.insert(std::lower_bound(places.begin(), places.end(), &*entry), &*entry);
        }
    }
    for (size_t i = 0; i < places.size(); ++i) {
        *places[i] = ordered[i];
    }
}

void CFocusManager::InsertNodesAfter(CViewNode* anchor, std::span<CViewNode* const> nodes) {
    if (Find(anchor) == chain_.end()) {
        return;
    }
    for (CViewNode* node : nodes) {
        if (Find(node) == chain_.end()) {
            chain_.insert(Find(anchor) + 1, {node, true});
        }
        anchor = Find(node) != chain_.end() ? node : anchor;
    }
}

void CFocusManager::RemoveNodes(CViewNode* anchor, std::span<CViewNode* const> nodes) {
    if (!anchor || nodes.empty()) {
        return;
    }
    const auto first = Find(anchor);
    const auto last = Find(nodes.back());
    if (first == chain_.end() || last == chain_.end() || last <= first) {
        return;
    }
    const CViewNode* focused = focused_;
    if (std::any_of(first + 1, last + 1, [&](const Entry& entry) { return focused && entry.Node == focused; })) {
        focused_ = nullptr;
    }
    chain_.erase(first + 1, last + 1);
}

void CFocusManager::Clear() {
    if (!CInputManager::GetInstance().IsQuitting()) {
        DropFocus();
    }
    focused_ = nullptr;
    chain_.clear();
}

// Losing the focus can run a dialog, which ends by focusing something. That node is told too; it gets no third say.
void CFocusManager::DropFocus() {
    for (int round = 0; round < 2 && focused_; ++round) {
        std::exchange(focused_, nullptr)->OnFocusLost();
    }
}

void CFocusManager::SetFocus(CViewNode* node) {
    if (!IsEnabled(node)) {
        return;
    }
    const NodeWatch wanted = node;
    DropFocus();
    if (IsEnabled(wanted)) {
        focused_ = wanted;
        wanted->OnFocusGained();
    }
}

void CFocusManager::FocusFirst() {
    SetFocus(FindFocusCandidate(FOCUS_FIRST_ENABLED));
}

CViewNode* CFocusManager::GetFocusedOrFirst() {
    if (!IsEnabled(focused_)) {
        FocusFirst();
    }
    return focused_;
}

void CFocusManager::ClearFocusIf(CViewNode* node) {
    if (focused_ == node) {
        DropFocus();
    }
}

CViewNode* CFocusManager::FindFocusCandidate(FOCUS_CANDIDATE kind) const {
    const CViewNode* focused = focused_;
    const auto current = std::find_if(chain_.begin(), chain_.end(), [&](const Entry& e) { return e.Node == focused; });
    switch (kind) {
    case FOCUS_PREVIOUS:
        return focused ? FirstNodeOf(std::make_reverse_iterator(current), chain_.rend(), true) : nullptr;
    case FOCUS_NEXT:
        return focused ? FirstNodeOf(current + 1, chain_.end(), true) : nullptr;
    case FOCUS_FIRST:
    case FOCUS_FIRST_ENABLED:
        return FirstNodeOf(chain_.begin(), chain_.end(), kind == FOCUS_FIRST_ENABLED);
    case FOCUS_LAST:
    case FOCUS_LAST_ENABLED:
        return FirstNodeOf(chain_.rbegin(), chain_.rend(), kind == FOCUS_LAST_ENABLED);
    case FOCUS_CURRENT:
        break;
    }
    return focused_;
}
