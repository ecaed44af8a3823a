#pragma once

#include <span>
#include <vector>

#include "engine/setup_action.h"
#include "ui/watch.h"

enum FOCUS_CANDIDATE {
    FOCUS_PREVIOUS = 1,  // The nearest enabled node before the focused one.
    FOCUS_NEXT = 2,
    FOCUS_FIRST = 3,  // Enabled or not.
    FOCUS_LAST = 4,
    FOCUS_LAST_ENABLED = 5,
    FOCUS_FIRST_ENABLED = 6,
    FOCUS_CURRENT = 7,
};

// Keeps the focus chain, in the order in which nodes joined it, and the one keyboard focus. A node that leaves the tree
// leaves both.
class CFocusManager {
public:
    static CFocusManager& GetInstance();

    // To the focused node and then its ancestors; without a focus, to the compositor's key target.
    void OnKey(SETUP_ACTION action);

    // Appends the node when it is not in the chain.
    void SetNodeEnabled(CViewNode* node, bool enabled);
    // The nodes trade their places in the chain so that they stand in the given order.
    void ReorderNodes(std::span<CViewNode* const> nodes);
    // Nothing happens when `anchor` is not in the chain.
    void InsertNodesAfter(CViewNode* anchor, std::span<CViewNode* const> nodes);
    // Takes out the entries from the one after `anchor` to that of the last node, which are the given nodes. Nothing
    // happens when `anchor` or the last node is not in the chain, or the last node stands before `anchor`. A focused
    // node among them loses the focus without being told.
    void RemoveNodes(CViewNode* anchor, std::span<CViewNode* const> nodes);
    // Empties the chain. The focused node is told, unless the main loop is ending.
    void Clear();

    // Only a node that is enabled in the chain takes the focus. The node that has it loses and regains it.
    void SetFocus(CViewNode* node);
    void FocusFirst();
    // Keeps the focus on an enabled node, or else gives it to the first one.
    CViewNode* GetFocusedOrFirst();
    void ClearFocusIf(CViewNode* node);
    CViewNode* GetFocused() const { return focused_; }
    CViewNode* FindFocusCandidate(FOCUS_CANDIDATE kind) const;

private:
    struct Entry {
        NodeWatch Node;
        bool Enabled;
    };

    std::vector<Entry>::iterator Find(const CViewNode* node);
    bool IsEnabled(const CViewNode* node);
    void DropRemovedNodes();
    void DropFocus();

    std::vector<Entry> chain_;
    NodeWatch focused_;
};
