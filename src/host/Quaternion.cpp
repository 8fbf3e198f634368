#include "host/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace host {

namespace {
constexpr float kDeg2Rad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRad2Deg = 180.0f / std::numbers::pi_v<float>;

float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
}  // namespace

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    const Quaternion qx = AngleAxis(xDeg, Vec3::Right());
    const Quaternion qy = AngleAxis(yDeg, Vec3::Up());
    const Quaternion qz = AngleAxis(zDeg, Vec3::Forward());
    return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float deg, Vec3 axis) {
    const Vec3 n = axis.Normalized();
    const float half = deg * kDeg2Rad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Vec3 Quaternion::operator*(Vec3 v) const {
    const Vec3 u{x, y, z};
    const Vec3 t = u.Cross(v) * 2.0f;
    return v + t * w + u.Cross(t);
}

Quaternion Quaternion::Normalized() const {
    const float l = std::sqrt(x * x + y * y + z * z + w * w);
    if (l < 1e-12f) return Identity();
    return {x / l, y / l, z / l, w / l};
}

Quaternion Quaternion::LookRotation(Vec3 forward, Vec3 up) {
    const Vec3 f = forward.Normalized();
    if (f.Length() < 1e-6f) return Identity();
    Vec3 r = up.Cross(f);
    if (r.Length() < 1e-6f) {
        // Up is parallel to forward: pick any right axis perpendicular to forward.
        r = (std::fabs(f.y) < 0.99f ? Vec3::Up() : Vec3::Right()).Cross(f);
    }
    r = r.Normalized();
    const Vec3 u = f.Cross(r);
    // Columns of the rotation matrix are r, u, f.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    Quaternion q;
    const float trace = m00 + m11 + m22;
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    const float sign = dot < 0.0f ? -1.0f : 1.0f;
    const float u = 1.0f - t;
    const float v = t * sign;
    return Quaternion{a.x * u + b.x * v, a.y * u + b.y * v, a.z * u + b.z * v, a.w * u + b.w * v}
        .Normalized();
}

Vec3 Quaternion::EulerAngles() const {
    // Inverse of Euler(): R = Ry * Rx * Rz.
    const Quaternion q = Normalized();
    const float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    float ex;
    float ey;
    float ez;
    if (std::fabs(sinX) >= 0.99999f) {
        ex = std::copysign(90.0f, sinX);
        // At the pole y and z share an axis; fold everything into y.
        ez = 0.0f;
        ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) * kRad2Deg;
    } else {
        ex = std::asin(sinX) * kRad2Deg;
        ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) * kRad2Deg;
        ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) * kRad2Deg;
    }
    return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}

}  // namespace host

namespace host {

float Quaternion::DepthAngleRadians() const {
    // The z part of EulerAngles() on the quaternion as it stands: every term below is of the
    // second degree, so the quaternion's length cancels out of the arc tangent and the pole test.
    const float n = x * x + y * y + z * z + w * w;
    if (!(n >= 1e-24f)) return 0.0f;  // EulerAngles() of a null quaternion: the identity's
    const float sinX = 2.0f * (w * x - y * z);
    if (std::fabs(sinX) >= 0.99999f * n) return 0.0f;  // at the pole the z angle is folded into y
    float a = std::atan2(2.0f * (x * y + w * z), w * w + y * y - x * x - z * z);
    if (a < 0.0f) a += 2.0f * std::numbers::pi_v<float>;
    if (a >= 2.0f * std::numbers::pi_v<float>) a = 0.0f;
    return a;
}

}  // namespace host
