#include "ui/watch.h"

#include "platform/state_reset.h"
#include "ui/view_node.h"

namespace {

constexpr size_t kUsualDepth = 24;
// Nested deliveries rarely go deeper than this; a deeper one's buffer is simply freed.
constexpr size_t kMostSpares = 16;

// Every event and every listener's run takes one of these, and a buffer from the pool for each would cost more than
// the walk up the tree: the buffers of finished ones wait here, empty, for the next.
std::vector<std::vector<RefPtr<CViewNode>>> gSpareChains;

const StateReset kReset([] { gSpareChains = {}; });

}  // namespace

NodeWatch::NodeWatch(CViewNode* node) : node_(node) {}

CViewNode* NodeWatch::Get() const {
    CViewNode* node = node_.get();
    return node && !node->IsRemoved() ? node : nullptr;
}

KeepAlive::KeepAlive(CViewNode* node) {
    if (!gSpareChains.empty()) {
        nodes_ = std::move(gSpareChains.back());
        gSpareChains.pop_back();
    } else {
        nodes_.reserve(kUsualDepth);
    }
    for (; node; node = node->GetParent()) {
        nodes_.emplace_back(node);
    }
}

// The nodes go in the order that the vector's own destruction would release them: the outermost first.
KeepAlive::~KeepAlive() {
    nodes_.clear();
    if (gSpareChains.size() < kMostSpares) {
        if (gSpareChains.capacity() == 0) {
            gSpareChains.reserve(kMostSpares);
        }
        gSpareChains.push_back(std::move(nodes_));
    }
}
