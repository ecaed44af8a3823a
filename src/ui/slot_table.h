#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

// Registered objects in a fixed number of slots, for a walk during which they may come and go, also from within a
// nested walk. A full table takes nothing more: that object is never visited.
template <typename T, size_t N>
class SlotTable {
public:
    static constexpr int kFull = -1;

    // Takes the lowest free slot and returns it, or kFull.
    int Add(T* object) {
        const auto slot = std::find(slots_.begin(), slots_.end(), nullptr);
        if (slot == slots_.end()) {
            return kFull;
        }
        *slot = object;
        ++count_;
        return static_cast<int>(slot - slots_.begin());
    }

    void Remove(T* object) {
        if (auto slot = std::find(slots_.begin(), slots_.end(), object); slot != slots_.end()) {
            *slot = nullptr;
            --count_;
        }
    }

    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

    // In slot order.
    template <typename Visit>
    void ForEach(Visit visit) {
        for (T* object : slots_) {
            if (object) {
                visit(*object);
            }
        }
    }

private:
    std::array<T*, N> slots_{};
    size_t count_ = 0;
};
