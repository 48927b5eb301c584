#pragma once
// Names of enumeration values as level data writes them; no JSON here, so a component's header
// can name its enumerations without pulling in the setting codec.

namespace glint {

// Specialise to let level data name enumeration values: static constexpr names[] in order.
template <class E>
struct EnumNames {
    static constexpr bool defined = false;
};

}  // namespace glint
