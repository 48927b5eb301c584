#pragma once
// A menu state outside the item list: a programming error, its message the state in decimal.
#include <exception>
#include <string>

namespace glint {

class InvalidMenuItemException : public std::exception {
public:
    explicit InvalidMenuItemException(int itemNum) : itemNum_(itemNum), message_(std::to_string(itemNum)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    int itemNum() const { return itemNum_; }

private:
    int itemNum_;
    std::string message_;
};

}  // namespace glint
