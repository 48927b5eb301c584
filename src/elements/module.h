#pragma once
// Level elements: transitioners and the puzzle pieces built on them.

namespace glint {

// Registers every element component with its settings and receivers; safe to call again.
void RegisterElementsModule();

}  // namespace glint
