#pragma once
// The colours a filter may give. A colour's name is also the second word of its projectile
// layer ("Projectile Cyan").
#include <string>

#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"
#include "platform/scene/math.h"
#include "platform/scene/enum_names.h"

namespace glint {

class ColorConstants : public Component {
public:
    GLINT_COMPONENT(ColorConstants);

    enum class AllowedColors : int32_t { White = 0, Cyan = 1, Magenta = 2, Yellow = 3 };

    // A value outside the enumeration gives white.
    static Color ConvertTo(AllowedColors color);
    // "White", "Cyan", ...; "" outside the enumeration.
    static const char* Name(AllowedColors color);
    // "Projectile " followed by the name.
    static std::string LayerName(AllowedColors color);
};

template <>
struct EnumNames<ColorConstants::AllowedColors> {
    static constexpr bool defined = true;
    static constexpr const char* names[] = {"White", "Cyan", "Magenta", "Yellow"};
};

}  // namespace glint
