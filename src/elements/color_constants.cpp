/*
 * Turns an allowed colour into its RGBA value, its name and its projectile layer name, with a
 * fallback for values outside the enumeration.
 */
#include "elements/color_constants.h"

namespace glint {

Color ColorConstants::ConvertTo(AllowedColors color) {
    switch (color) {
        case AllowedColors::White: return {1, 1, 1, 1};
        case AllowedColors::Cyan: return {0, 1, 1, 1};
        case AllowedColors::Magenta: return {1, 0, 1, 1};
        // The art's yellow, not pure yellow.
        case AllowedColors::Yellow: return {1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
    }
    return {1, 1, 1, 1};
}

const char* ColorConstants::Name(AllowedColors color) {
    int i = static_cast<int>(color);
    // The cast value indexes names directly, so anything outside 0 to 3 must stop here or it would
    // read past the array.
    if (i < 0 || i > 3) return "";
    return EnumNames<AllowedColors>::names[i];
}

std::string ColorConstants::LayerName(AllowedColors color) { return std::string("Projectile ") + Name(color); }

}  // namespace glint
