#pragma once
// Pointer 0 as the tap reactions read it: the first touch of this frame, mouse ignored.
// (The play core's pointer utility is the same rule; this folder cannot depend on it.)
namespace glint {

class Collider2D;

enum class PrimaryPointerState { Down, Hold, Up, None };

PrimaryPointerState GetPrimaryPointerState();
// True when pointer 0 is in `state` this frame and its world point lies inside `collider`.
bool IsPrimaryPointerOnCollider(PrimaryPointerState state, Collider2D* collider);

}  // namespace glint
