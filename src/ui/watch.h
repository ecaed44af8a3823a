#pragma once

#include <vector>

#include "platform/ref_ptr.h"

class CViewNode;

// A pointer to a node that reads null from the moment the node leaves the tree. It keeps nothing alive.
// Whatever remembers a node that it did not create itself holds one of these.
class NodeWatch {
public:
    NodeWatch() = default;
    NodeWatch(CViewNode* node);

    CViewNode* Get() const;
    CViewNode* operator->() const { return Get(); }
    operator CViewNode*() const { return Get(); }

private:
    WeakPtr<CViewNode> node_;
};

// The same for an element, which lives exactly as long as its node.
template <typename T>
class ElementWatch {
public:
    ElementWatch() = default;
    ElementWatch(T* element) : node_(element ? element->GetNode() : nullptr), element_(element) {}

    T* Get() const { return node_.Get() ? element_ : nullptr; }
    T* operator->() const { return Get(); }
    operator T*() const { return Get(); }

private:
    NodeWatch node_;
    T* element_ = nullptr;
};

// Keeps a node, all its ancestors and everything under them in memory while it exists, whatever is taken out of the
// tree meanwhile. Every event, message, timer, listener and animation step is delivered under one, so a handler may go
// on using itself, its parts and its containers after an owner callback has released the page.
class KeepAlive {
public:
    explicit KeepAlive(CViewNode* node);
    ~KeepAlive();
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;

private:
    std::vector<RefPtr<CViewNode>> nodes_;
};
