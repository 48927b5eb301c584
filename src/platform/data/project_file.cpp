// The project file and JSON reading shared by every level-data file.
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/data/json_path.h"
#include "platform/data/level_data.h"
#include "platform/scene/limits.h"
#include "platform/scene/setting_codec.h"

namespace glint {
namespace fs = std::filesystem;
using nlohmann::json;
using data::Pointer;

// Joins the parts as "file: path: message" and leaves the path out when the error concerns the
// whole file.
std::string LoadError::ToString() const {
    std::string s = file;
    if (!path.empty()) s += ": " + path;
    return s + ": " + message;
}

namespace {


void LineAndColumn(const std::string& text, size_t byte, int& line, int& col) {
    line = 1;
    col = 1;
    for (size_t i = 0; i < text.size() && i < byte; ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
}

}  // namespace

// Stream formatting drops trailing zeros: 0.5 prints as "0.5", where std::to_string would give
// "0.500000".
static std::string Number(double v) {
    std::ostringstream os;
    os << v;
    return os.str();
}

namespace {

// `out` is assigned only when the parse succeeds; each failure appends one error and returns
// false. The checks run from cheap to costly, so a refused file is not read or parsed.
template <class Json>
bool ReadJsonFileAs(const std::string& file, Json& out, std::vector<LoadError>& errors) {
    // Only a regular file of bounded size: a FIFO would block and a device never ends.
    std::error_code ec;
    auto status = fs::status(file, ec);
    if (ec || !fs::exists(status)) {
        errors.push_back({file, "", "cannot open the file" + (ec ? ": " + ec.message() : std::string())});
        return false;
    }
    if (!fs::is_regular_file(status)) {
        errors.push_back({file, "", "not a regular file"});
        return false;
    }
    auto size = fs::file_size(file, ec);
    if (ec || size > limits::kMaxFileBytes) {
        errors.push_back({file, "", ec ? "cannot read the file size: " + ec.message()
                                       : "file is larger than " + std::to_string(limits::kMaxFileBytes) + " bytes"});
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        errors.push_back({file, "", "cannot open the file"});
        return false;
    }
    // Asks for one byte more than the reported size, so a file that was exactly at the limit and
    // has grown since ends up over it and is refused below. The read stays bounded however much
    // the file grows.
    std::string text(static_cast<size_t>(size) + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Asking for the extra byte normally runs into the end of the file and sets the stream's fail
    // bit, so gcount, not the stream state, tells how much was read.
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > limits::kMaxFileBytes) {  // grew while we looked
        errors.push_back({file, "", "file is larger than " + std::to_string(limits::kMaxFileBytes) + " bytes"});
        return false;
    }
    std::string depthError;
    // Runs on the raw text, before the parser builds a tree from deeply nested input.
    if (!limits::CheckJsonDepth(text, limits::kMaxJsonDepth, depthError)) {
        errors.push_back({file, "", depthError});
        return false;
    }
    // Both json types throw the same exception classes, so these handlers serve either one.
    // parse_error derives from json::exception and has to be caught first.
    try {
        out = Json::parse(text);
        return true;
    } catch (const json::parse_error& e) {
        int line, col;
        LineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0, line, col);
        std::string what = e.what();
        auto p = what.find("syntax error");
        errors.push_back({file, "", "not valid JSON at line " + std::to_string(line) + ", column " +
                                        std::to_string(col) + (p != std::string::npos ? ": " + what.substr(p) : "")});
        return false;
    } catch (const json::exception& e) {  // a number no double holds, such as 1e400
        std::string what = e.what();
        // Cuts the library's bracketed exception name off the front of the message.
        auto p = what.find("] ");
        errors.push_back({file, "", "not valid JSON: " + (p != std::string::npos ? what.substr(p + 2) : what)});
        return false;
    }
}

}  // namespace

bool ReadJsonFile(const std::string& file, json& out, std::vector<LoadError>& errors) {
    return ReadJsonFileAs(file, out, errors);
}

// Keeps the keys in file order, where plain json sorts them.
bool ReadJsonFile(const std::string& file, nlohmann::ordered_json& out, std::vector<LoadError>& errors) {
    return ReadJsonFileAs(file, out, errors);
}

// Looks at the text alone and never touches the disk. The returns use the comma operator: they set
// `error`, then yield false.
bool CheckRelativePath(const std::string& relative, std::string& error) {
    if (relative.empty()) return error = "empty path", false;
    if (relative.size() > limits::kMaxNameLength)
        return error = "path is longer than " + std::to_string(limits::kMaxNameLength) + " characters", false;
    // System calls end a path at the first NUL, so the file opened would not be the one named.
    if (relative.find('\0') != std::string::npos) return error = "path holds a NUL character", false;
    fs::path rel(relative);
    // On Windows "C:x" and "\\x" have a root without being absolute, so is_absolute alone would
    // let them through.
    if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory())
        return error = "'" + relative + "' is an absolute path (paths are relative to the project folder)", false;
    // Compares whole parts: "a/../b" is refused although it stays inside, while a file named
    // "a..b" passes.
    for (auto& part : rel)
        if (part == "..") return error = "'" + relative + "' climbs out of its folder with '..'", false;
    return true;
}

bool ResolveProjectPath(const std::string& root, const std::string& relative, std::string& resolved, std::string& error) {
    if (!CheckRelativePath(relative, error)) return false;
    fs::path rel(relative);
    std::error_code ec;
    // weakly_canonical follows symlinks in the part that exists and accepts a missing tail, so a
    // path to a file not yet created still resolves.
    fs::path base = fs::weakly_canonical(fs::path(root), ec);
    if (ec) return error = "project folder '" + root + "': " + ec.message(), false;
    fs::path full = fs::weakly_canonical(base / rel, ec);
    if (ec) return error = "'" + relative + "': " + ec.message(), false;
    // A symlink may still point elsewhere.
    auto inside = full.lexically_relative(base);
    // With base "/p" and full path "/q/a" the relative form is "../q/a", whose first part gives it
    // away. Empty means no relative path exists between the two.
    if (inside.empty() || *inside.begin() == "..")
        return error = "'" + relative + "' leads outside the project folder", false;
    // Built from the root as the caller gave it, not from the canonical form used for the check.
    resolved = (fs::path(root) / rel).string();
    return true;
}

// --- project file ----------------------------------------------------------------------

bool LoadProjectFile(const std::string& file, ProjectSettings& out, std::vector<LoadError>& errors) {
    json j;
    if (!ReadJsonFile(file, j, errors)) return false;
    // The caller's list may already hold errors, so success is judged by whether it grew, not by
    // whether it is empty.
    size_t before = errors.size();
    auto err = [&](const std::string& path, const std::string& msg) { errors.push_back({file, path, msg}); };
    if (!j.is_object()) {
        err("", "expected an object with \"scenes\" and \"layers\"");
        return false;
    }
    // Filled piece by piece while errors collect, so one load reports as many problems as it can;
    // `out` stays untouched unless all goes well.
    ProjectSettings p;
    p.root = fs::path(file).parent_path().string();
    static const std::set<std::string> known = {"scenes", "layers", "collisions", "sortingLayers", "tags", "physics"};
    for (auto& [k, v] : j.items())
        if (!known.count(k)) err("/" + k, "unknown key (expected one of scenes, layers, collisions, sortingLayers, tags, physics)");

    if (!j.contains("scenes") || !j["scenes"].is_array()) {
        err("/scenes", "expected a list of scenes");
    } else {
        auto& scenes = j["scenes"];
        if (scenes.size() > limits::kMaxScenes)
            err("/scenes", "lists " + std::to_string(scenes.size()) + " scenes; a project lists at most " +
                               std::to_string(limits::kMaxScenes));
        // Stops at the limit, so an overlong list costs one error and no unbounded work.
        for (size_t i = 0; i < scenes.size() && i < limits::kMaxScenes; ++i) {
            auto& s = scenes[i];
            std::string path = Pointer("/scenes", i);
            if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("path") ||
                !s["path"].is_string()) {
                err(path, "expected {\"name\": ..., \"path\": ...}");
                continue;
            }
            std::string resolved, problem;
            // A bare file name has an empty parent path, so "." stands for the current folder. The
            // resolved path serves only as a check; the scene keeps the path as written.
            if (!ResolveProjectPath(p.root.empty() ? "." : p.root, s["path"].get<std::string>(), resolved, problem)) {
                err(Pointer(path, "path"), problem);
                continue;
            }
            p.scenes.push_back({s["name"].get<std::string>(), s["path"].get<std::string>()});
        }
    }
    if (j.contains("layers")) {
        auto& l = j["layers"];
        if (!l.is_array() || l.size() > 32) {
            err("/layers", "expected a list of at most 32 layer names (index = layer number)");
        } else {
            for (size_t i = 0; i < l.size(); ++i) {
                // Null skips a number without shifting the rest: in ["A", null, "B"] the name B
                // gets layer 2.
                if (l[i].is_null()) continue;
                if (!l[i].is_string()) err(Pointer("/layers", i), "expected a layer name or null");
                else p.layers[i] = l[i].get<std::string>();
            }
            // Compares each pair once and ignores unnamed layers. A name used three times makes
            // three pairs and so three errors.
            for (size_t i = 0; i < 32; ++i)
                for (size_t k = i + 1; k < 32; ++k)
                    if (!p.layers[i].empty() && p.layers[i] == p.layers[k])
                        err("/layers", "layer name '" + p.layers[i] + "' is used twice");
        }
    }
    if (j.contains("collisions")) {
        // Every pair collides unless listed here: [["Projectile Cyan", "Barrier Cyan"], ...]
        auto& c = j["collisions"];
        // Has to come after the layers are read, since the pairs are looked up by name in `p`.
        if (!c.is_object() || !c.contains("ignore") || !c["ignore"].is_array()) {
            err("/collisions", "expected {\"ignore\": [[layer, layer], ...]}");
        } else {
            auto& ig = c["ignore"];
            for (size_t i = 0; i < ig.size(); ++i) {
                std::string path = Pointer("/collisions/ignore", i);
                if (!ig[i].is_array() || ig[i].size() != 2 || !ig[i][0].is_string() || !ig[i][1].is_string()) {
                    err(path, "expected a pair of layer names");
                    continue;
                }
                int a = p.LayerIndex(ig[i][0].get<std::string>()), b = p.LayerIndex(ig[i][1].get<std::string>());
                if (a < 0 || b < 0) {
                    // When both names are unknown, only the first is reported.
                    err(path, "unknown layer '" + ig[i][a < 0 ? 0 : 1].get<std::string>() + "'");
                    continue;
                }
                p.SetLayersCollide(a, b, false);
            }
        }
    }
    if (j.contains("sortingLayers")) {
        auto& s = j["sortingLayers"];
        if (!s.is_array()) {
            err("/sortingLayers", "expected a list of {\"name\", \"id\"} in drawing order");
        } else {
            // A list in the file replaces the sorting layers already in `p` rather than adding to
            // them.
            p.sortingLayers.clear();
            for (size_t i = 0; i < s.size(); ++i) {
                // Unsigned values are compared as uint64_t, because a huge one read as int64_t
                // would wrap: 18446744073709551615 would turn into -1 and pass as a 32-bit id.
                if (!s[i].is_object() || !s[i].contains("name") || !s[i]["name"].is_string() ||
                    !s[i].contains("id") || !s[i]["id"].is_number_integer() ||
                    (s[i]["id"].is_number_unsigned() ? s[i]["id"].get<uint64_t>() > INT32_MAX
                                                      : s[i]["id"].get<int64_t>() < INT32_MIN || s[i]["id"].get<int64_t>() > INT32_MAX)) {
                    err(Pointer("/sortingLayers", i), "expected {\"name\": string, \"id\": 32-bit integer}");
                    continue;
                }
                p.sortingLayers.push_back({s[i]["name"].get<std::string>(), s[i]["id"].get<int>()});
            }
            // Ensures a "Default" layer exists, drawn first with id 0 if the list leaves it out; a
            // listed one keeps its own place and id.
            if (p.SortingLayerIndex("Default") < 0) p.sortingLayers.insert(p.sortingLayers.begin(), {"Default", 0});
        }
    }
    if (j.contains("tags")) {
        auto& t = j["tags"];
        if (!t.is_array()) {
            err("/tags", "expected a list of tag names");
        } else {
            for (size_t i = 0; i < t.size(); ++i) {
                if (!t[i].is_string()) err(Pointer("/tags", i), "expected a tag name");
                else p.AddTag(t[i].get<std::string>());
            }
        }
    }
    if (j.contains("physics")) {
        auto& ph = j["physics"];
        if (!ph.is_object()) {
            err("/physics", "expected {\"gravity\": [x, y], \"fixedDeltaTime\": seconds}");
        } else {
            for (auto& [k, v] : ph.items())
                if (k != "gravity" && k != "fixedDeltaTime")
                    err(Pointer("/physics", k), "unknown key (expected gravity, fixedDeltaTime)");
            if (ph.contains("gravity")) {
                auto& g = ph["gravity"];
                // Set by the FloatFits calls below, which must run before the range tests read
                // them; the || chain keeps that order.
                float gx = 0, gy = 0;
                if (!g.is_array() || g.size() != 2 || !g[0].is_number() || !g[1].is_number())
                    err("/physics/gravity", "expected a list of 2 numbers");
                else if (!detail::FloatFits(g[0], gx) || !detail::FloatFits(g[1], gy) ||
                         !limits::Within(gx, limits::kMaxGravity) || !limits::Within(gy, limits::kMaxGravity))
                    err("/physics/gravity", "each part must lie within -" + Number(limits::kMaxGravity) + " to " +
                                                Number(limits::kMaxGravity) + " m/s^2");
                else
                    p.gravity = {gx, gy};
            }
            if (ph.contains("fixedDeltaTime")) {
                auto& dt = ph["fixedDeltaTime"];
                // The 0 only avoids calling get on a non-number, which would throw; the test below
                // refuses such a value by its type.
                double d = dt.is_number() ? dt.get<double>() : 0;
                if (!dt.is_number() || !(d >= limits::kMinFixedDeltaTime && d <= limits::kMaxFixedDeltaTime))
                    err("/physics/fixedDeltaTime", "expected seconds from " + Number(limits::kMinFixedDeltaTime) +
                                                       " to " + Number(limits::kMaxFixedDeltaTime));
                else
                    p.fixedDeltaTime = static_cast<float>(d);
            }
        }
    }
    // Unknown keys count as errors too, so a single misspelt key refuses the whole project file.
    if (errors.size() != before) return false;
    out = std::move(p);
    return true;
}

}  // namespace glint
