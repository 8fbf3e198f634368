/*
 * Finds a point on a smooth curve through a list of points by choosing a segment and blending its
 * two ends with their neighbours, and can move a Transform there.
 */
#include "host/Path.h"

#include <algorithm>
#include <cmath>

#include "host/Transform.h"

namespace host {

namespace {
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}
}  // namespace

Vec3 Path::PointAt(std::span<const Vec3> points, float fraction) {
    const size_t n = points.size();
    if (n == 0) return {};
    if (n == 1) return points[0];
    // NaN and both infinities go to the start; NaN would pass through the clamp and make the index
    // conversion below undefined.
    const float f = std::isfinite(fraction) ? std::clamp(fraction, 0.0f, 1.0f) : 0.0f;
    const size_t segments = n - 1;
    const float u = f * static_cast<float>(segments);
    // With four points, 0.5 gives u 1.5: segment 1, t 0.5. At 1, u is 3, so the cap picks segment
    // 2 with t 1.
    const size_t seg = std::min(static_cast<size_t>(u), segments - 1);
    const float t = u - static_cast<float>(seg);
    const Vec3 p1 = points[seg];
    const Vec3 p2 = points[seg + 1];
    const Vec3 p0 = seg > 0 ? points[seg - 1] : p1 - (p2 - p1);
    const Vec3 p3 = seg + 2 < n ? points[seg + 2] : p2 + (p2 - p1);
    return CatmullRom(p0, p1, p2, p3, t);
}

void Path::Place(Transform& t, std::span<const Vec3> points, float fraction) {
    if (points.empty()) return;
    t.SetPosition(PointAt(points, fraction));
}

}  // namespace host
