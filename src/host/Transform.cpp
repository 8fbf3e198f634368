/*
 * Keeps world position, rotation and scale as cached results of the local values and the parent
 * chain. Setters change a local value and mark the subtree stale; getters call Refresh, which
 * brings the parents up to date before combining. World setters convert into the parent's frame
 * and then go through the local setters, so staleness is handled in one place.
 */
#include "host/Transform.h"

#include "host/GameObject.h"

namespace host {

namespace {
Vec3 SafeDivide(Vec3 v, Vec3 s) {
    // An axis scaled to zero cannot be undone, so it yields 0 rather than infinity or NaN.
    auto d = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {d(v.x, s.x), d(v.y, s.y), d(v.z, s.z)};
}
}  // namespace

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

void Transform::MarkStale() {
    // Counted even when already stale. The children can be skipped then, since reading a child's
    // version would have refreshed this transform too.
    ++version_;
    if (stale_) return;  // its children are stale already
    stale_ = true;
    const size_t n = owner_->childCount();
    for (size_t i = 0; i < n; ++i) owner_->GetChild(i)->transform().MarkStale();
}

void Transform::Refresh() const {
    if (!stale_) return;
    const Transform* p = parent();
    if (p) p->Refresh();
    if (p && !p->identity_) {
        // Scale, then turn, then move: under an unturned parent at x = 10 with scale 2, a local x
        // of 3 lands at 16.
        worldPosition_ = p->worldPosition_ + p->worldRotation_ * p->worldScale_.Scaled(localPosition_);
        worldRotation_ = p->worldRotation_ * localRotation_;
        worldScale_ = p->worldScale_.Scaled(localScale_);
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    // An exact comparison: children of such a transform copy their local values and skip the
    // arithmetic.
    identity_ = worldPosition_ == Vec3{} && worldRotation_ == Quaternion::Identity() && worldScale_ == Vec3::One();
    stale_ = false;
    angleStale_ = true;
}

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    MarkStale();
}

void Transform::SetLocalRotation(Quaternion q) {
    localRotation_ = q;
    MarkStale();
}

void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    MarkStale();
}

Vec3 Transform::position() const {
    Refresh();
    return worldPosition_;
}

void Transform::SetPosition(Vec3 pos) {
    const Transform* p = parent();
    // identity_ is only meaningful once the parent is fresh.
    if (p) p->Refresh();
    // Under a parent at the world's origin (every pooled copy under its pool), local is world.
    SetLocalPosition(p && !p->identity_ ? p->InverseTransformPoint(pos) : pos);
}

Quaternion Transform::rotation() const {
    Refresh();
    return worldRotation_;
}

void Transform::SetRotation(Quaternion q) {
    const Transform* p = parent();
    if (p) p->Refresh();
    // World rotation is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(!p ? q : p->identity_ ? q.Normalized() : (p->rotation().Inverse() * q).Normalized());
}

Vec3 Transform::lossyScale() const {
    Refresh();
    return worldScale_;
}

float Transform::depthAngleRadians() const {
    Refresh();
    // The angle is worked out on the first request after a refresh, so transforms nobody asks pay
    // nothing.
    if (angleStale_) {
        depthAngle_ = worldRotation_.DepthAngleRadians();
        angleStale_ = false;
    }
    return depthAngle_;
}

uint64_t Transform::version() const {
    // A reader that notes the version has read fresh values: only later changes move it on.
    Refresh();
    return version_;
}

Vec3 Transform::TransformPoint(Vec3 localPoint) const {
    return position() + rotation() * lossyScale().Scaled(localPoint);
}

Vec3 Transform::InverseTransformPoint(Vec3 worldPoint) const {
    // Undoes TransformPoint in reverse order: with the parent above, 16 becomes (16 − 10) / 2 = 3.
    return SafeDivide(rotation().Inverse() * (worldPoint - position()), lossyScale());
}

void Transform::Translate(Vec3 v, Space space) {
    if (space == Space::Self) v = rotation() * v;
    SetPosition(position() + v);
}

void Transform::LookAt(Vec3 worldPoint, Vec3 up) {
    const Vec3 dir = worldPoint - position();
    // A point at the object's own position gives no direction, so the rotation is left as it is.
    if (dir.Length() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, up));
}

}  // namespace host
