#include "host/Transform.h"

#include "host/GameObject.h"

namespace host {

namespace {
Vec3 SafeDivide(Vec3 v, Vec3 s) {
    auto d = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {d(v.x, s.x), d(v.y, s.y), d(v.z, s.z)};
}
}  // namespace

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 pos) {
    const Transform* p = parent();
    localPosition_ = p ? p->InverseTransformPoint(pos) : pos;
}

Quaternion Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion q) {
    const Transform* p = parent();
    localRotation_ = p ? (p->rotation().Inverse() * q).Normalized() : q;
}

Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? p->lossyScale().Scaled(localScale_) : localScale_;
}

Vec3 Transform::TransformPoint(Vec3 localPoint) const {
    return position() + rotation() * lossyScale().Scaled(localPoint);
}

Vec3 Transform::InverseTransformPoint(Vec3 worldPoint) const {
    return SafeDivide(rotation().Inverse() * (worldPoint - position()), lossyScale());
}

void Transform::Translate(Vec3 v, Space space) {
    if (space == Space::Self) v = rotation() * v;
    SetPosition(position() + v);
}

void Transform::LookAt(Vec3 worldPoint, Vec3 up) {
    const Vec3 dir = worldPoint - position();
    if (dir.Length() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, up));
}

}  // namespace host
