#pragma once

#include <memory>

// Declares, beside a file's state, how that state returns to its power-on value:
//   const StateReset kReset([] { gBootFlow = 0; });
class StateReset {
public:
    explicit StateReset(void (*reset)());

    // Returns all declared state to its power-on value. Boot services must still be available.
    static void RunAll();

private:
    void (*reset_)();
    const StateReset* next_;
};

// Resets an object that cannot be assigned to.
template <typename T>
void Reconstruct(T& object) {
    std::destroy_at(&object);
    std::construct_at(&object);
}
