#pragma once

#include <utility>

template <typename Signature>
class Plug;

// A function that the driver supplies. Until it does, a call does nothing and gives an empty result.
template <typename Result, typename... Arguments>
class Plug<Result(Arguments...)> {
public:
    constexpr Plug(Result (*function)(Arguments...) = nullptr) : function_(function) {}

    explicit operator bool() const { return function_ != nullptr; }
    Result operator()(Arguments... arguments) const {
        return function_ ? function_(std::forward<Arguments>(arguments)...) : Result();
    }

private:
    Result (*function_)(Arguments...);
};
