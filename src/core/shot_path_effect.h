#pragma once
// What a trigger does to the path of a shot that enters it, as the aiming guide needs to know.
// An element that changes the path (a portal sends the shot elsewhere, a filter recolours it)
// derives from this, so the guide learns of it without knowing its kind.
namespace glint {

class ShotPathEffect {
public:
    static constexpr int kPasses = -1;    // the shot goes on unchanged
    static constexpr int kEndsPath = -2;  // the guide stops here (the shot leaves or ends)

    virtual ~ShotPathEffect() = default;
    // kEndsPath, kPasses, or the physics layer the shot takes on inside the trigger.
    virtual int PathEffect() const = 0;
};

}  // namespace glint
