#pragma once

#include <utility>

// Runs a clean-up when the scope ends.
template <typename Action>
class ScopeExit {
public:
    explicit ScopeExit(Action action) : action_(std::move(action)) {}
    ~ScopeExit() { action_(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    Action action_;
};

// A stretch of work in which a shortcut holds: it begins with the object and ends with it.
template <void (*Begin)(), void (*End)()>
class ScopedShortcut {
public:
    ScopedShortcut() { Begin(); }
    ~ScopedShortcut() { End(); }
    ScopedShortcut(const ScopedShortcut&) = delete;
    ScopedShortcut& operator=(const ScopedShortcut&) = delete;
};

// Gives a variable another value until the scope ends.
template <typename T>
class ScopedValue {
public:
    ScopedValue(T& variable, std::type_identity_t<T> value)
        : variable_(variable), previous_(std::exchange(variable, std::move(value))) {}
    ~ScopedValue() { variable_ = std::move(previous_); }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& variable_;
    T previous_;
};
