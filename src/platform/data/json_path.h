#pragma once
// JSON pointers for error messages ("/objects/3/components/0/speed").
#include <string>

namespace glint::data {

inline std::string Pointer(const std::string& base, const std::string& key) { return base + "/" + key; }  // base + "/key" (the key written as it is)
inline std::string Pointer(const std::string& base, size_t index) { return base + "/" + std::to_string(index); }  // base + "/index"

}  // namespace glint::data
