#include "holvek/common/AxisAlignedBox.h"
#include "holvek/common/Math.h"
#include "holvek/common/Plane.h"
#include "holvek/common/Ray.h"
#include "holvek/common/Sphere.h"
#include "holvek/common/Vector3.h"

#include <list>
#include <vector>

namespace holvek::common
{

namespace
{

using Hit = std::pair<bool, float>;

const Hit MISS(false, 0.0f);

// Below this |normal . direction| a ray counts as parallel to a plane or a triangle.
constexpr float PARALLEL_TOLERANCE = 1e-6f;

// Narrows [start, end] to the part of the ray within the slab of one axis; false once it is empty.
bool clipToSlab(float origin, float direction, float lower, float upper, float& start, float& end)
{
    const float inverse = 1.0f / direction;
    float enter = (lower - origin) * inverse;
    float leave = (upper - origin) * inverse;
    if (enter > leave)
        std::swap(enter, leave);
    if (enter > end || leave < start)
        return false;
    if (enter > start)
        start = enter;
    if (leave < end)
        end = leave;
    return true;
}

// The two faces across one axis, minimum first. A face is a candidate when the origin lies on its outer
// side and the ray runs inwards; the nearest crossing within the face's rectangle (edges included)
// wins. The axis is a template argument so that the other two are known when compiling.
template <int AXIS>
void tryFaces(const Vector3& origin, const Vector3& direction, const Vector3& lo, const Vector3& hi, Hit& best)
{
    constexpr int U = (AXIS + 1) % 3;
    constexpr int V = (AXIS + 2) % 3;
    const auto tryFace = [&](float face)
    {
        const float t = (face - origin[AXIS]) / direction[AXIS];
        if (t < 0.0f)
            return;
        const float pu = origin[U] + direction[U] * t;
        const float pv = origin[V] + direction[V] * t;
        if (pu >= lo[U] && pu <= hi[U] && pv >= lo[V] && pv <= hi[V] && (!best.first || t < best.second))
            best = Hit(true, t);
    };
    if (origin[AXIS] <= lo[AXIS] && direction[AXIS] > 0.0f)
        tryFace(lo[AXIS]);
    if (origin[AXIS] >= hi[AXIS] && direction[AXIS] < 0.0f)
        tryFace(hi[AXIS]);
}

// One body for both plane containers, so that the list and the vector forms agree to the last bit.
template <typename Planes> Hit intersectsConvex(const Ray& ray, const Planes& planes, bool normalIsOutside)
{
    const Plane::Side outside = normalIsOutside ? Plane::SIDE_POSITIVE : Plane::SIDE_NEGATIVE;
    bool allInside = true;
    Hit result = MISS;
    bool exitFound = false;
    float exit = 0.0f;
    for (const Plane& plane : planes)
    {
        const Hit crossing = Math::intersects(ray, plane);
        if (plane.getSide(ray.getOrigin()) == outside)
        {
            // Outside this plane: the ray must cross it to get in, and enters at the latest crossing.
            allInside = false;
            if (!crossing.first)
                return MISS;
            result.first = true;
            if (crossing.second > result.second)
                result.second = crossing.second;
        }
        else if (crossing.first && (!exitFound || crossing.second < exit))
        {
            // Inside this plane: crossing it leaves the volume, at the earliest such crossing.
            exit = crossing.second;
            exitFound = true;
        }
    }
    if (allInside)
        return Hit(true, 0.0f);
    // Leaving through one plane before entering through another: the ray passes beside the volume.
    // The flag says so; the entry distance is kept as it was found.
    if (exitFound && result.second > exit)
        result.first = false;
    return result;
}

} // namespace

// The pair holds (t >= 0, t): a plane behind the origin reports its negative distance with a false flag.
std::pair<bool, float> Math::intersects(const Ray& ray, const Plane& plane)
{
    const float denom = plane.normal.dotProduct(ray.getDirection());
    if (Abs(denom) < EPSILON())
        return MISS;
    const float t = -(plane.normal.dotProduct(ray.getOrigin()) + plane.d) / denom;
    return Hit(t >= 0.0f, t);
}

std::pair<bool, float> Math::intersects(const Ray& ray, const AxisAlignedBox& box)
{
    if (box.isNull())
        return MISS;
    if (box.isInfinite())
        return Hit(true, 0.0f);

    const Vector3& lo = box.getMinimum();
    const Vector3& hi = box.getMaximum();
    const Vector3& origin = ray.getOrigin();
    const Vector3& direction = ray.getDirection();
    if (origin > lo && origin < hi)
        return Hit(true, 0.0f);

    // Faces in the order min x, max x, min y, max y, min z, max z.
    Hit best = MISS;
    tryFaces<0>(origin, direction, lo, hi, best);
    tryFaces<1>(origin, direction, lo, hi, best);
    tryFaces<2>(origin, direction, lo, hi, best);
    return best;
}

bool Math::intersects(const Ray& ray, const AxisAlignedBox& box, float* d1, float* d2)
{
    if (box.isNull())
        return false;
    if (box.isInfinite())
    {
        if (d1)
            *d1 = 0.0f;
        if (d2)
            *d2 = POS_INFINITY();
        return true;
    }

    const Vector3& lo = box.getMinimum();
    const Vector3& hi = box.getMaximum();
    const Vector3& origin = ray.getOrigin();
    const Vector3& direction = ray.getDirection();
    const Vector3 absDirection(Abs(direction.x), Abs(direction.y), Abs(direction.z));

    // The axes from the largest direction component to the smallest: the first is never parallel.
    int imax = 0;
    int imid = 1;
    int imin = 2;
    if (absDirection.x < absDirection.z)
    {
        imax = 2;
        imin = 0;
    }
    if (absDirection.y < absDirection[imin])
    {
        imid = imin;
        imin = 1;
    }
    else if (absDirection.y > absDirection[imax])
    {
        imid = imax;
        imax = 1;
    }

    float start = 0.0f;
    float end = POS_INFINITY();
    if (!clipToSlab(origin[imax], direction[imax], lo[imax], hi[imax], start, end))
        return false;
    for (const int axis : {imid, imin})
    {
        if (absDirection[axis] < EPSILON())
        {
            // Parallel to this slab: inside it all along, or never.
            if (origin[axis] < lo[axis] || origin[axis] > hi[axis])
                return false;
        }
        else if (!clipToSlab(origin[axis], direction[axis], lo[axis], hi[axis], start, end))
            return false;
    }
    if (d1)
        *d1 = start;
    if (d2)
        *d2 = end;
    return true;
}

std::pair<bool, float> Math::intersects(const Ray& ray, const Vector3& a, const Vector3& b, const Vector3& c,
                                        const Vector3& normal, bool positiveSide, bool negativeSide)
{
    const Vector3& origin = ray.getOrigin();
    const Vector3& direction = ray.getDirection();
    const float denom = normal.dotProduct(direction);
    // A ray along the normal meets the back (negative) side.
    if (denom > PARALLEL_TOLERANCE)
    {
        if (!negativeSide)
            return MISS;
    }
    else if (denom < -PARALLEL_TOLERANCE)
    {
        if (!positiveSide)
            return MISS;
    }
    else
        return MISS;

    const float t = normal.dotProduct(a - origin) / denom;
    if (t < 0.0f)
        return MISS;

    // Project onto the coordinate plane that drops the largest normal component, where the triangle
    // keeps the most area.
    const float nx = Abs(normal.x);
    const float ny = Abs(normal.y);
    const float nz = Abs(normal.z);
    int i0 = 1;
    int i1 = 2;
    if (ny > nz)
    {
        if (ny > nx)
            i0 = 0;
    }
    else if (nz > nx)
        i1 = 0;

    const float bu = b[i0] - a[i0];
    const float bv = b[i1] - a[i1];
    const float cu = c[i0] - a[i0];
    const float cv = c[i1] - a[i1];
    const float pu = t * direction[i0] + origin[i0] - a[i0];
    const float pv = t * direction[i1] + origin[i1] - a[i1];

    // Barycentric weights scaled by the signed area; the tolerance lets edge hits through.
    const float alpha = pu * cv - cu * pv;
    const float beta = bu * pv - pu * bv;
    const float area = bu * cv - cu * bv;
    const float tolerance = -1e-6f * area;
    if (area > 0.0f)
    {
        if (alpha < tolerance || beta < tolerance || alpha + beta > area - tolerance)
            return MISS;
    }
    else if (alpha > tolerance || beta > tolerance || alpha + beta < area - tolerance)
        return MISS;
    return Hit(true, t);
}

std::pair<bool, float> Math::intersects(const Ray& ray, const Vector3& a, const Vector3& b, const Vector3& c,
                                        bool positiveSide, bool negativeSide)
{
    return intersects(ray, a, b, c, calculateBasicFaceNormalWithoutNormalize(a, b, c), positiveSide, negativeSide);
}

std::pair<bool, float> Math::intersects(const Ray& ray, const std::list<Plane>& planes, bool normalIsOutside)
{
    return intersectsConvex(ray, planes, normalIsOutside);
}

// Walks the vector itself rather than a copied list: the same planes in the same order give the same
// result, without an allocation per test.
std::pair<bool, float> Math::intersects(const Ray& ray, const std::vector<Plane>& planes, bool normalIsOutside)
{
    return intersectsConvex(ray, planes, normalIsOutside);
}

} // namespace holvek::common
