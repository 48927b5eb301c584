#pragma once
// Every first-time card key of the shipped templates, marked seen: for tests about other things
// that play levels whose cards would otherwise stand in front of the level.
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace glint::test {

inline void CollectIntroKeys(const nlohmann::json& o, std::map<std::string, int>& out) {
    if (!o.is_object()) return;
    if (auto c = o.find("components"); c != o.end() && c->is_array())
        for (auto& comp : *c)
            if (comp.value("type", std::string()) == "IntroCard") out[comp.value("key", std::string())] = 1;
    if (auto ch = o.find("children"); ch != o.end() && ch->is_array())
        for (auto& child : *ch) CollectIntroKeys(child, out);
}

inline std::map<std::string, int> AllIntroCardsSeen() {
    std::map<std::string, int> keys;
    for (auto& e : std::filesystem::directory_iterator(std::filesystem::path(GLINT_ASSETS_DIR) / "templates")) {
        if (e.path().extension() != ".json") continue;
        std::ifstream in(e.path());
        CollectIntroKeys(nlohmann::json::parse(in, nullptr, false), keys);
    }
    return keys;
}

}  // namespace glint::test
