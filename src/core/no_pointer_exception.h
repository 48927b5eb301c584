#pragma once
// Asked for the position of a finger that is not on the screen: a caller's mistake, since
// positions are only read between a press and its release.
#include <exception>

namespace glint {

class NoPointerException : public std::exception {
public:
    NoPointerException() = default;
    const char* what() const noexcept override { return "No pointer detected"; }
};

}  // namespace glint
