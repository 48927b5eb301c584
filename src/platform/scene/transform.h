#pragma once
// Placement of a scene object: local position, rotation and scale under an optional parent.
// World values are computed through the parent chain on request.
#include <string_view>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/describe.h"
#include "platform/scene/math.h"

namespace glint {

class Transform final : public Component {
public:
    GLINT_COMPONENT(Transform);  // no settings: the loader reads position, rotation and scale itself
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(Quat q);
    void setLocalEulerAngles(Vec3 e) { setLocalRotation(Quat::Euler(e)); }
    void setLocalScale(Vec3 s);

    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }  // each in 0..360
    Vec3 lossyScale() const;
    void setPosition(Vec3 p);
    void setRotation(Quat q);
    void setEulerAngles(Vec3 e) { setRotation(Quat::Euler(e)); }

    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }
    void RotateAround(Vec3 point, Vec3 axis, float degrees);
    void Translate(Vec3 worldOffset) { setPosition(position() + worldOffset); }

    Transform* parent() const { return parent_; }
    // Keeps the world placement unless worldPositionStays is false.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_[static_cast<size_t>(i)]; }
    const std::vector<Transform*>& children() const { return children_; }
    Transform* Find(std::string_view childName) const;  // direct child by name; '/' descends
    bool IsChildOf(const Transform* ancestor) const;       // true for itself too
    Transform* root();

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
