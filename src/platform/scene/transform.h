#pragma once
// Placement of a scene object: local position, rotation and scale under an optional parent.
// World values are computed through the parent chain on request.
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/describe.h"
#include "platform/scene/math.h"

namespace glint {

// Every object has exactly one, made with it and never removed. Units: world units (metres in
// physics), degrees for Euler angles; local values are relative to the parent.
class Transform final : public Component {
public:
    GLINT_COMPONENT(Transform);  // no settings: the loader reads position, rotation and scale itself
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }  // (1, 1, 1) unless set
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }  // each in 0..360
    // The setters mark this transform and its children moved (version()).
    void setLocalPosition(Vec3 p);
    void setLocalRotation(Quat q);
    void setLocalEulerAngles(Vec3 e) { setLocalRotation(Quat::Euler(e)); }  // degrees, z then x then y
    void setLocalScale(Vec3 s);

    // World placement, through the parent chain.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }  // each in 0..360
    Vec3 lossyScale() const;  // the product of the scales up the chain (no shear)
    // Sets the world value by setting the local one under the present parent.
    void setPosition(Vec3 p);
    void setRotation(Quat q);
    void setEulerAngles(Vec3 e) { setRotation(Quat::Euler(e)); }

    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }     // its +y in the world, unit length
    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }  // its +x in the world, unit length

    // Points between this transform's space (scale included) and the world's.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    // Directions between its space and the world's: rotation only, length kept.
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }
    // Turns it by `degrees` about the world axis through the world point, moving it round.
    void RotateAround(Vec3 point, Vec3 axis, float degrees);
    void Translate(Vec3 worldOffset) { setPosition(position() + worldOffset); }  // moves it in world space

    Transform* parent() const { return parent_; }  // null at the top
    // Keeps the world placement unless worldPositionStays is false.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_[static_cast<size_t>(i)]; }  // 0 <= i < childCount(), unchecked
    const std::vector<Transform*>& children() const { return children_; }  // in order, not owned
    Transform* Find(const std::string& childName) const;  // direct child by name; '/' descends
    bool IsChildOf(const Transform* ancestor) const;       // true for itself too
    Transform* root();  // the topmost ancestor (itself at the top)

    // Bumped by every change of this transform or an ancestor's; lets caches skip unmoved objects.
    uint64_t version() const;
    // Bumped by every change of any transform in the process: unchanged means nothing moved.
    static uint64_t changeEpoch() { return changeCounter_; }

private:
    friend class GameObject;
    friend class Runtime;
    // Every change takes a fresh number from one process-wide counter, so the largest number
    // along the parent chain changes whenever anything on it changes.
    void Touch() { localVersion_ = ++changeCounter_; }
    static inline uint64_t changeCounter_ = 0;

    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint64_t localVersion_ = 0;
};

}  // namespace glint
