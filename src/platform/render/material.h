#pragma once
// How a renderer's triangles meet what is already drawn: a blend mode, a texture and a tint.
// Built in: "Sprites-Default" (alpha blend) and "Light2D-Additive" (vertex colour times a radial
// light texture addressed by the mesh's texture coordinates, added to the image).
// Others come from assets/materials/NAME.json: {"blend": "Additive", "texture": "glow", "color": [1,1,1,1]}.
#include <memory>
#include <string>

#include "platform/scene/math.h"
#include "platform/scene/setting_codec.h"

namespace glint {

class Sprite;

enum class BlendMode { Alpha, Additive, Multiply, Opaque };

template <>
struct EnumNames<BlendMode> {
    static constexpr bool defined = true;
    static constexpr const char* names[] = {"Alpha", "Additive", "Multiply", "Opaque"};
};

class Material {
public:
    explicit Material(std::string name, BlendMode blend = BlendMode::Alpha, std::shared_ptr<Sprite> texture = nullptr,
                      Color color = Color::White())
        : name(std::move(name)), blend(blend), texture(std::move(texture)), color(color) {}

    std::string name;  // the asset name it was made under
    BlendMode blend;
    std::shared_ptr<Sprite> texture;  // none: vertex colours only
    Color color;  // tint multiplied into what it draws

    static std::shared_ptr<Material> Builtin(const std::string& name);  // nullptr if not built in
};

// The asset loader: assets/materials/NAME.json if present (it wins over a built-in name), else
// the built-in; nullptr with `error` naming the file and the bad key otherwise.
std::shared_ptr<Material> LoadMaterialAsset(const std::string& name, std::string& error);

}  // namespace glint
