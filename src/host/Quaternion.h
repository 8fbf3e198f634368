#pragma once
// Rotations as unit quaternions (x, y, z, w), with the helpers the game needs:
// Euler angles in degrees, look rotations, normalised blending.

#include "host/Vec3.h"

namespace host {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
    /// Rotation by Euler angles in degrees, applied z first, then x, then y.
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vec3 deg) { return Euler(deg.x, deg.y, deg.z); }
    static Quaternion AngleAxis(float deg, Vec3 axis);
    /// The rotation that turns +z onto `forward` and +y as near to `up` as it can.
    /// A zero forward gives the identity.
    static Quaternion LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
    /// Normalised linear blend from a to b, t clamped to [0, 1] (takes the short way round).
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);

    constexpr Quaternion operator*(Quaternion o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y,
                w * o.y + y * o.w + z * o.x - x * o.z,
                w * o.z + z * o.w + x * o.y - y * o.x,
                w * o.w - x * o.x - y * o.y - z * o.z};
    }
    /// Rotate a vector.
    Vec3 operator*(Vec3 v) const;
    constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }
    constexpr bool operator==(const Quaternion&) const = default;
    Quaternion Normalized() const;
    /// Euler angles in degrees, each in [0, 360).
    Vec3 EulerAngles() const;
    /// The z Euler angle alone, in radians within [0, 2π): what EulerAngles().z gives, found
    /// with one arc tangent and no normalisation (the 2D angle of a physics body).
    float DepthAngleRadians() const;
};

}  // namespace host
