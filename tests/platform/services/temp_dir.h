/*
 * Gives file tests whole-file binary reading and writing, and a fixture that resolves names inside
 * its own temporary folder.
 */
#pragma once
// A fresh folder per test, removed afterwards.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace glint::test {

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class TempDirTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return folder_.Path(name); }

    TempFolder folder_{"glint-services"};
    // Refers into folder_, so it must be declared after it: members are initialised in declaration
    // order.
    const std::filesystem::path& dir_ = folder_.path();
};

}  // namespace glint::test
