#pragma once

#include <algorithm>
#include <vector>

// Registered objects, for a walk during which they may come and go, also from within a nested walk.
template <typename T>
class SlotTable {
public:
    // Takes the lowest free slot.
    void Add(T* object) {
        if (auto slot = std::find(slots_.begin(), slots_.end(), nullptr); slot != slots_.end()) {
            *slot = object;
        } else {
            slots_.push_back(object);
        }
        ++count_;
    }

    void Remove(T* object) {
        if (auto slot = std::find(slots_.begin(), slots_.end(), object); slot != slots_.end()) {
            *slot = nullptr;
            --count_;
        }
    }

    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

    template <typename Visit>
    void ForEach(Visit visit) {
        for (size_t i = 0; i < slots_.size(); ++i) {
            if (slots_[i]) {
                visit(*slots_[i]);
            }
        }
    }

private:
    std::vector<T*> slots_;
    size_t count_ = 0;
};
