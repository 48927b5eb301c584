/*
 * Turns a material name into a Material, from a JSON file under the assets root or, when no such
 * file exists, from the built-in definitions. A file therefore overrides a built-in of the same
 * name, and a broken file is an error rather than a reason to fall back. Each failure fills the
 * error text with the file and the offending key and returns nullptr.
 */
#include "platform/render/material.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/render/sprite.h"
#include "platform/scene/assets.h"

namespace glint {

std::shared_ptr<Material> Material::Builtin(const std::string& name) {
    if (name == "Sprites-Default") return std::make_shared<Material>(name, BlendMode::Alpha);
    if (name == "Light2D-Additive") return std::make_shared<Material>(name, BlendMode::Additive, Assets::Get<Sprite>("glow"));
    return nullptr;
}

std::shared_ptr<Material> LoadMaterialAsset(const std::string& name, std::string& error) {
    std::filesystem::path file = std::filesystem::path(Assets::Root()) / "materials" / (name + ".json");
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        if (auto m = Material::Builtin(name)) return m;
        error = "no material named '" + name + "' (no " + file.string() + " and not built in)";
        return nullptr;
    }
    if (!Assets::CheckFile(file.string(), error, true)) return nullptr;
    std::ifstream in(file);
    // With exceptions turned off, malformed text comes back as a discarded value and is reported
    // below together with roots that are not objects.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    const std::string where = file.string();
    if (j.is_discarded() || !j.is_object()) return error = where + ": not a JSON object", nullptr;
    auto m = std::make_shared<Material>(name);
    if (j.contains("blend")) {
        const auto& b = j["blend"];
        bool found = false;
        // The position in the name table is used as the enumerator's value, so both must keep the
        // same order and length: "Multiply" matches at 2 and becomes BlendMode::Multiply. A value
        // that is not a string skips the loop and ends in the error below.
        for (int i = 0; b.is_string() && i < 4; ++i)
            if (b.get<std::string>() == EnumNames<BlendMode>::names[i]) m->blend = static_cast<BlendMode>(i), found = true;
        if (!found) return error = where + ": /blend: expected one of Alpha, Additive, Multiply, Opaque", nullptr;
    }
    if (j.contains("texture")) {
        if (!j["texture"].is_string()) return error = where + ": /texture: expected a sprite name", nullptr;
        std::string e;
        m->texture = Assets::Get<Sprite>(j["texture"].get<std::string>(), e);
        if (!m->texture) return error = where + ": /texture: " + e, nullptr;
    }
    if (j.contains("color")) {
        std::string e;
        if (!detail::ReadColor(j["color"], m->color, e)) return error = where + ": /color: " + e, nullptr;
    }
    return m;
}

}  // namespace glint
