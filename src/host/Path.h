#pragma once
// Paths of points for movements: the point at a fraction of a path, and placing an object there.
//
// The curve is a uniform Catmull-Rom spline through every point, with one extra control point
// before the first (the first point minus the step to the second) and one after the last (the
// last point plus the step from the one before). The fraction, clamped to [0, 1], is spread
// evenly over the segments between consecutive points, whatever their lengths. A two-point path
// is the straight segment between its points; a path of equal points is that point.

#include <span>

#include "host/Vec3.h"

namespace host {

class Transform;

class Path {
public:
    /// The point at `fraction` of the path; the single point of a one-point path; the origin for
    /// an empty one.
    static Vec3 PointAt(std::span<const Vec3> points, float fraction);
    /// Moves `t` to the point at `fraction` (world space). An empty path leaves it where it is.
    static void Place(Transform& t, std::span<const Vec3> points, float fraction);
};

}  // namespace host
