#include "ui/watch.h"

#include "ui/view_node.h"

NodeWatch::NodeWatch(CViewNode* node) : node_(node) {}

CViewNode* NodeWatch::Get() const {
    CViewNode* node = node_.get();
    return node && !node->IsRemoved() ? node : nullptr;
}

KeepAlive::KeepAlive(CViewNode* node) {
    constexpr size_t kUsualDepth = 24;
    nodes_.reserve(kUsualDepth);
    for (; node; node = node->GetParent()) {
        nodes_.emplace_back(node);
    }
}

KeepAlive::~KeepAlive() = default;
