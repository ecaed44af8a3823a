#pragma once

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
