#pragma once
// A short buzz of the device for the game's big moments, where it has one: the shot leaving the
// launcher, a level won. The effects switch silences it with the sound effects.
#include <string>

namespace glint::haptics {

constexpr int kLaunchMs = 12;
constexpr int kWinMs = 40;
inline const std::string kEffectsKey = "SETTINGS_SFX";  // the settings page's effects switch

void Pulse(int milliseconds);

}  // namespace glint::haptics
