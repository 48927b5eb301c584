#pragma once
// The first-time cards' pictures: one pictogram a card ("intro_mirror_spot", "intro_track", ...),
// drawn as procedural sprites so they stay sharp at any size and take the card's tint.
namespace glint {

void DefineIntroPictures();

}  // namespace glint
