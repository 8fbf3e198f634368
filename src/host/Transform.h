#pragma once
// Where a scene object is: local position, rotation and scale relative to its parent, and the
// world-space views of them. Every scene object owns exactly one Transform.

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
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) { localRotation_ = q; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }
    Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 deg) { localRotation_ = Quaternion::Euler(deg); }

    // World values.
    Vec3 position() const;
    void SetPosition(Vec3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    /// The scale in world space, ignoring rotation (products of the local scales up the chain).
    Vec3 lossyScale() const;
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
    GameObject* owner_;
    Vec3 localPosition_{};
    Quaternion localRotation_{};
    Vec3 localScale_{1, 1, 1};
};

}  // namespace host
