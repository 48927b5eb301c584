/*
 * Stores only local placement and works out world values by walking up the parent chain on each
 * call, so moving a parent never has to rewrite its children. World setters convert their argument
 * into the parent's space and pass it to the local setters, which take a new version number only
 * when the stored bits change. SetParent keeps parent_ and the parents' children_ lists in step,
 * and version() lets callers detect movement anywhere up the chain.
 */
#include "platform/scene/transform.h"

#include <algorithm>
#include <cstring>

#include "platform/scene/game_object.h"

namespace glint {

namespace {
// Bit for bit, so that writing back the value a transform already holds is no change at all
// (caches keyed on version() stay valid) while -0 against 0 still counts as one.
template <class T>
bool Same(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }
}  // namespace

void Transform::setLocalPosition(Vec3 p) {
    if (Same(p, localPosition_)) return;
    localPosition_ = p;
    Touch();
}
void Transform::setLocalRotation(Quat q) {
    // Normalized before comparing, because the stored value is normalized too; a scaled copy of
    // the present rotation would otherwise look like a change.
    const Quat n = q.normalized();
    if (Same(n, localRotation_)) return;
    localRotation_ = n;
    Touch();
}
void Transform::setLocalScale(Vec3 s) {
    if (Same(s, localScale_)) return;
    localScale_ = s;
    Touch();
}

Vec3 Transform::TransformPoint(Vec3 p) const {
    // Scale, then rotate, then move; InverseTransformPoint undoes these in reverse, starting from
    // the topmost ancestor.
    Vec3 q = localPosition_ + localRotation_ * Vec3::Scale(localScale_, p);
    return parent_ ? parent_->TransformPoint(q) : q;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vec3 r = localRotation_.inverse() * (inParent - localPosition_);
    // An axis scaled to zero has no inverse, so it yields 0 instead of infinity. For an unrotated
    // top-level transform at x = 10 with scale 2, world x = 14 gives (14 - 10) / 2 = 2.
    auto inv = [](float s) { return std::fabs(s) > 1e-12f ? 1.0f / s : 0.0f; };
    return {r.x * inv(localScale_.x), r.y * inv(localScale_.y), r.z * inv(localScale_.z)};
}

Vec3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

Quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

Vec3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    return Vec3::Scale(parent_->lossyScale(), localScale_);
}

void Transform::setPosition(Vec3 p) {
    setLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::setRotation(Quat q) {
    setLocalRotation(parent_ ? parent_->rotation().inverse() * q : q);
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat q = Quat::AngleAxis(degrees, axis);
    Vec3 p = position();
    setPosition(point + q * (p - point));
    setRotation(q * rotation());
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Would make a cycle. Without children only itself can be below it: a new object joining a
    // deep chain costs nothing here.
    if (newParent && (newParent == this || (!children_.empty() && newParent->IsChildOf(this)))) return;
    // The world values must be read before parent_ changes, since they are computed through the
    // old chain.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
        // World scale 2 under a parent scale of 4 becomes local 0.5; under a zero parent scale the
        // world figure is kept as the local one.
        auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
        setLocalScale({div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)});
    }
    // Needed even if no setter saw a change: the new chain may give other world values from the
    // same local ones.
    Touch();
    GameObject* go = gameObject();
    go->RefreshActive(parent_ ? parent_->gameObject()->activeInHierarchy() : true);
}

Transform* Transform::Find(std::string_view path) const {
    auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);  // views: found in play (taps by path)
    // Descends into the first child with a matching name only; a later sibling of the same name is
    // not tried.
    for (Transform* c : children_)
        if (c->gameObject()->name() == head)
            return slash == std::string::npos ? c : c->Find(path.substr(slash + 1));
    return nullptr;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

uint64_t Transform::version() const {
    uint64_t v = localVersion_;
    for (const Transform* t = parent_; t; t = t->parent_) v = std::max(v, t->localVersion_);
    return v;
}

}  // namespace glint
