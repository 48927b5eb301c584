#pragma once
// Editor marker: the int it is placed beside holds a sorting-layer id, so the level editor
// offers the project's sorting layers for it. No behaviour at run time.
namespace glint {

struct SortingLayerAttribute {};

}  // namespace glint
