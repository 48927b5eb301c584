// The page and the game read one list of the names they share (web/browser-names.json, made into
// app/browser_names.h and glint-names.js at build time): both made files carry the same names,
// the page's shell has every element the list names, and no source on either side spells a
// shared name out instead of reading it from the list.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/browser_names.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string Read(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// The object glint-names.js assigns to GlintNames.
json ScriptNames() {
    std::string text = Read(GLINT_BROWSER_NAMES_JS);
    const std::string start = "var GlintNames = ";
    size_t from = text.find(start);
    size_t to = text.find("};\n", from);
    if (from == std::string::npos || to == std::string::npos) return json();
    return json::parse(text.substr(from + start.size(), to + 1 - from - start.size()), nullptr, false);
}

TEST(BrowserNames, TheHeaderAndTheScriptCarryTheSameList) {
    json script = ScriptNames();
    ASSERT_TRUE(script.is_object()) << GLINT_BROWSER_NAMES_JS;
    json source = json::parse(Read(fs::path(GLINT_SOURCE_DIR) / "web/browser-names.json"));
    EXPECT_EQ(script, source);
    size_t names = 0;
    for (auto& [group, members] : script.items()) names += members.size();
    EXPECT_EQ(std::size(glint::browser::kAll), names);
    for (const auto& n : glint::browser::kAll) {
        std::string key = n.key;
        size_t dot = key.find('.');
        ASSERT_NE(dot, std::string::npos) << key;
        json::json_pointer at("/" + key.substr(0, dot) + "/" + key.substr(dot + 1));
        ASSERT_TRUE(script.contains(at)) << key << " is in the header only";
        EXPECT_EQ(script[at], n.value) << key;
    }
}

TEST(BrowserNames, TheShellHasEveryElementTheListNames) {
    std::string shell = Read(fs::path(GLINT_SOURCE_DIR) / "web/shell.html");
    const json names = ScriptNames();  // kept: a loop over a temporary's member outlives it
    for (auto& [key, id] : names["elements"].items())
        EXPECT_NE(shell.find("id=\"" + id.get<std::string>() + "\""), std::string::npos) << key;
}

// Every source of the page, the game's browser seam and the page's tests.
std::vector<fs::path> Sources() {
    fs::path root = GLINT_SOURCE_DIR;
    std::vector<fs::path> out;
    for (const char* dir : {"web", "src/app", "tests/web"})
        for (auto& e : fs::directory_iterator(root / dir)) {
            auto ext = e.path().extension();
            if (e.is_regular_file() && (ext == ".js" || ext == ".mjs" || ext == ".cpp" || ext == ".h" || ext == ".html"))
                out.push_back(e.path());
        }
    return out;
}

TEST(BrowserNames, NoSourceSpellsASharedNameOut) {
    json names = ScriptNames();
    ASSERT_TRUE(names.is_object());
    std::map<std::string, std::string> shared;  // value -> "group.key"
    // Element ids and trace types are everyday words; the shell and the trace are checked above.
    for (const char* group : {"exports", "events", "page", "storage"})
        for (auto& [key, value] : names[group].items()) shared[value.get<std::string>()] = std::string(group) + "." + key;
    auto identifier = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    for (const fs::path& file : Sources()) {
        std::string text = Read(file);
        std::set<std::string> found;
        // Every identifier (a leading '_' as the module's exports carry it) and quoted string.
        for (size_t i = 0; i < text.size();) {
            if (identifier(text[i])) {
                size_t j = i;
                while (j < text.size() && identifier(text[j])) ++j;
                std::string w = text.substr(i, j - i);
                if (shared.count(w)) found.insert(w);
                if (w.size() > 1 && w[0] == '_' && shared.count(w.substr(1))) found.insert(w.substr(1));
                i = j;
            } else if (text[i] == '\'' || text[i] == '"' || text[i] == '`') {
                size_t j = text.find_first_of(std::string(1, text[i]) + "\n", i + 1);
                if (j == std::string::npos) break;
                if (std::string q = text.substr(i + 1, j - i - 1); shared.count(q)) found.insert(q);
                i = j + 1;
            } else {
                ++i;
            }
        }
        for (auto& f : found) ADD_FAILURE() << file.string() << " spells out " << shared[f] << " ('" << f << "')";
    }
}

}  // namespace
