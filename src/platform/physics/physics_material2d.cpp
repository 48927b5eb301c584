/*
 * Loads a physics material by name from its JSON file. Each failure returns null and puts the
 * reason in the error text; an unknown key fails the whole load, while an absent key keeps its
 * default.
 */
#include "platform/physics/physics_material2d.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/scene/assets.h"

namespace glint {

std::shared_ptr<PhysicsMaterial2D> LoadPhysicsMaterial2D(const std::string& name, std::string& error) {
    // The name becomes part of a path, so separators and ".." are refused, even inside a name such
    // as "a..b".
    if (name.empty() || name.find("..") != std::string::npos || name.find('/') != std::string::npos ||
        name.find('\\') != std::string::npos) {
        error = "physics material name '" + name + "' is not a plain name";
        return nullptr;
    }
    std::string file = Assets::Root() + "/materials/physics/" + name + ".json";
    std::error_code ec;
    // A file that does not exist skips this check and gets the clearer message below.
    if (std::filesystem::exists(file, ec) && !Assets::CheckFile(file, error, true)) return nullptr;
    std::ifstream in(file);
    if (!in) {
        error = "no physics material named '" + name + "' (" + file + " cannot be read)";
        return nullptr;
    }
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {  // bad syntax, or a number no double holds
        error = file + ": " + e.what();
        return nullptr;
    }
    if (!j.is_object()) {
        error = file + ": expected {\"friction\": number, \"bounciness\": number}";
        return nullptr;
    }
    // Starts from the defaults: an empty object {} yields friction 0.4 and bounciness 0.
    auto m = std::make_shared<PhysicsMaterial2D>();
    for (auto& [key, value] : j.items()) {
        float* field = key == "friction" ? &m->friction : key == "bounciness" ? &m->bounciness : nullptr;
        if (!field) {
            error = file + ": /" + key + ": unknown key (expected friction or bounciness)";
            return nullptr;
        }
        if (!value.is_number() || value.get<float>() < 0) {
            error = file + ": /" + key + ": expected a number not below 0";
            return nullptr;
        }
        *field = value.get<float>();
    }
    return m;
}

}  // namespace glint
