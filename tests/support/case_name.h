#pragma once
// Readable names for parameterised cases: any text made into a test-name word
// ("press on a button" -> PressOnAButton, 1.9 -> 1_9, -1e-7 -> Minus1e_7).
#include <cctype>
#include <sstream>
#include <string>

namespace glint::test {

inline std::string CaseName(const std::string& text) {
    std::string out;
    bool upper = true;
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c)) {
            out += upper ? static_cast<char>(std::toupper(c)) : ch;
            upper = false;
        } else if (ch == '-' && out.empty()) {
            out += "Minus";
            upper = true;
        } else if (ch == '.' || ch == '-') {
            out += '_';
            upper = false;
        } else {
            upper = true;
        }
    }
    return out.empty() ? "Empty" : out;
}

template <class T>
std::string CaseName(const T& value) {
    std::ostringstream s;
    s << value;
    return CaseName(s.str());
}

}  // namespace glint::test
