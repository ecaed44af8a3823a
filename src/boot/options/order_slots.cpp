#include "boot/options/order_slots.h"

#include <algorithm>

namespace {

void DisableSlot(std::span<UINT16> order, size_t slot, UINT16 disabled, const std::function<bool(UINT16)>& pinned) {
    size_t gap = slot;
    for (size_t next = slot + 1; next < order.size(); ++next) {
        if (!pinned || !pinned(order[next])) {
            order[gap] = order[next];
            gap = next;
        }
    }
    order[gap] = disabled;
}

void MakeLastEnabled(std::span<UINT16> order, UINT16 value, UINT16 disabled) {
    const auto present = std::ranges::find(order, value);
    if (present == order.end()) {
        *std::ranges::find(order, disabled) = value;
        return;
    }
    const auto first_disabled = std::find(present, order.end(), disabled);
    if (first_disabled != order.end()) {
        std::rotate(present, present + 1, first_disabled);
    }
}

}  // namespace

void AssignOrderSlot(std::span<UINT16> order, size_t slot, UINT16 value, UINT16 disabled,
                     const std::function<bool(UINT16)>& pinned) {
    const UINT16 previous = order[slot];
    if (value == previous) {
        return;
    }
    if (value == disabled) {
        DisableSlot(order, slot, disabled, pinned);
    } else if (previous == disabled) {
        MakeLastEnabled(order, value, disabled);
    } else {
        std::ranges::replace(order, value, previous);
        order[slot] = value;
    }
}
