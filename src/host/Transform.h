#pragma once
// Where a scene object is: local position, rotation and scale relative to its parent, and the
// world-space views of them. Every scene object owns exactly one Transform.
//
// The world values are kept once worked out and worked out again only after a change: setting a
// local or world value, or a new parent, marks the transform and every transform below it stale
// (a stale transform's children are always stale too, so marking stops at the first one that
// already is). Reading a stale transform refreshes its parents first, from the top down.

#include <cstdint>

#include "host/Quaternion.h"
#include "host/Vec3.h"

namespace host {

class GameObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }
    /// The parent's transform, or null for a root object.
    Transform* parent() const;

    // Local values, relative to the parent.
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q);
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);
    Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 deg) { SetLocalRotation(Quaternion::Euler(deg)); }

    // World values.
    Vec3 position() const;
    void SetPosition(Vec3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    /// The scale in world space, ignoring rotation (products of the local scales up the chain).
    Vec3 lossyScale() const;
    /// The world rotation's angle about the depth axis in radians, within [0, 2π)
    /// (eulerAngles().z in radians).
    float depthAngleRadians() const;
    /// Changes whenever the world values may have changed (this transform's or a parent's).
    uint64_t version() const;
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 deg) { SetRotation(Quaternion::Euler(deg)); }

    Vec3 right() const { return rotation() * Vec3::Right(); }
    Vec3 up() const { return rotation() * Vec3::Up(); }
    Vec3 forward() const { return rotation() * Vec3::Forward(); }

    /// Moves by `v`: along the object's own axes (Space::Self, scale ignored) or the world's.
    void Translate(Vec3 v, Space space = Space::Self);
    /// A direction in the object's local frame turned into world space (rotation only).
    Vec3 TransformDirection(Vec3 localDir) const { return rotation() * localDir; }
    /// A point in local space turned into world space.
    Vec3 TransformPoint(Vec3 localPoint) const;
    /// A world point turned into local space.
    Vec3 InverseTransformPoint(Vec3 worldPoint) const;
    /// Turns the object so that its forward (+z) axis points at `worldPoint`, +y towards `up`.
    void LookAt(Vec3 worldPoint, Vec3 up = Vec3::Up());

private:
    friend class GameObject;
    friend class World;
    /// The world values of this transform and of every one below it are out of date.
    void MarkStale();
    void Refresh() const;

    GameObject* owner_;
    Vec3 localPosition_{};
    Quaternion localRotation_{};
    Vec3 localScale_{1, 1, 1};
    mutable Vec3 worldPosition_{};
    mutable Quaternion worldRotation_{};
    mutable Vec3 worldScale_{1, 1, 1};
    mutable float depthAngle_ = 0.0f;
    mutable bool stale_ = true;
    mutable bool angleStale_ = true;
    mutable bool identity_ = false;  // world values are the origin, no turn, unit scale
    uint64_t version_ = 0;
};

}  // namespace host
