#pragma once
// A folder of this test's own under the system's temporary folder, removed on destruction.
// Its name is unique (mkdtemp), so checkouts testing at once on one machine never share one.
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace glint::test {

class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "glint") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string Path(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

}  // namespace glint::test
