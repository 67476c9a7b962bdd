#pragma once

#include "holvek/common/CommonExport.h"

#include <cmath>
#include <limits>
#include <list>
#include <utility>
#include <vector>

namespace holvek::common
{

class Radian;
class Degree;
class Vector2;
class Vector3;
class Vector4;
class Matrix4;
class Quaternion;
class Plane;
class Ray;
class Sphere;
class AxisAlignedBox;

/// Scalar functions, angle constants, the optional sine and tangent lookup tables, random numbers and
/// the triangle, face and intersection helpers. Everything is static; constructing a Math object only
/// builds the lookup tables that the table forms of Sin, Cos and Tan read.
///
/// Thread safety: the static functions on any thread, with two exceptions: the random numbers use
/// the C library's rand, which need not be thread-safe, and the table forms of Sin, Cos and Tan
/// read tables that a Math object builds and frees unlocked, so construct and destroy it while no
/// other thread uses them.
class HV_COMMON_API Math
{
public:
    /// Builds the lookup tables with trigTableSize entries each (resolution 2*pi/size radians).
    /// A later construction replaces the tables; destroying the object that built them frees them.
    explicit Math(unsigned int trigTableSize = 4096);
    /// Frees the lookup tables this object built.
    ~Math();
    /// Not copied: one object owns the tables.
    ///@{
    Math(const Math&) = delete;
    Math& operator=(const Math&) = delete;
    ///@}

    /// Constants, computed in float on every call: EPSILON 1e-6, SQRT_EPSILON 1e-3, the infinities,
    /// pi and its multiples, the degree-radian factors and ln 2.
    ///@{
    static float EPSILON() { return 1e-06f; }
    static float SQRT_EPSILON() { return 0.001f; }
    static float POS_INFINITY() { return std::numeric_limits<float>::infinity(); }
    static float NEG_INFINITY() { return -std::numeric_limits<float>::infinity(); }
    static float PI() { return 4.0f * std::atan(1.0f); }
    static float TWO_PI() { return PI() * 2.0f; }
    static float HALF_PI() { return PI() * 0.5f; }
    static float fDeg2Rad() { return PI() / 180.0f; }
    static float fRad2Deg() { return 180.0f / PI(); }
    static float LOG2() { return std::log(2.0f); }
    ///@}

    /// Integer absolute value, sign (-1, 0, 1), ceiling and floor (the float rounded, then cut to int).
    ///@{
    static int IAbs(int value) { return value >= 0 ? value : -value; }
    static int ISign(int value) { return value > 0 ? 1 : (value < 0 ? -1 : 0); }
    static int ICeil(float value) { return static_cast<int>(std::ceil(value)); }
    static int IFloor(float value) { return static_cast<int>(std::floor(value)); }
    ///@}

    /// Absolute value and sign (-1, 0 or 1) of a float or an angle.
    ///@{
    static float Abs(float value) { return std::fabs(value); }
    static Radian Abs(const Radian& value);
    static Degree Abs(const Degree& value);
    static float Sign(float value) { return value > 0.0f ? 1.0f : (value < 0.0f ? -1.0f : 0.0f); }
    static Radian Sign(const Radian& value);
    static Degree Sign(const Degree& value);
    ///@}

    /// The C library's functions in float: Log is the natural logarithm, Log2 and LogN(base, value) other
    /// bases, Sqr the square, InvSqrt 1/sqrt (not-a-number or infinity for values <= 0, as sqrt gives).
    ///@{
    static float Ceil(float value) { return std::ceil(value); }
    static float Floor(float value) { return std::floor(value); }
    static float Exp(float value) { return std::exp(value); }
    static float Log(float value) { return std::log(value); }
    static float Log2(float value) { return std::log(value) / LOG2(); }
    static float LogN(float base, float value) { return std::log(value) / std::log(base); }
    static float Pow(float base, float exponent) { return std::pow(base, exponent); }
    static float Sqr(float value) { return value * value; }
    static float Sqrt(float value) { return std::sqrt(value); }
    static Radian Sqrt(const Radian& value);
    static Degree Sqrt(const Degree& value);
    static float InvSqrt(float value) { return 1.0f / std::sqrt(value); }
    ///@}

    /// Clamped inverse functions: an argument outside [-1, 1] gives the nearest end of the range
    /// instead of not-a-number.
    ///@{
    static Radian ACos(float value);
    static Radian ASin(float value);
    static Radian ATan(float value);
    static Radian ATan2(float y, float x);
    ///@}

    /// Sine, cosine and tangent of an angle in radians. With useTables the lookup tables are read (no
    /// interpolation); a Math object must exist then.
    ///@{
    static float Sin(float angle, bool useTables = false) { return useTables ? SinTable(angle) : std::sin(angle); }
    static float Sin(const Radian& angle, bool useTables = false);
    static float Cos(float angle, bool useTables = false)
    {
        return useTables ? SinTable(angle + HALF_PI()) : std::cos(angle);
    }
    static float Cos(const Radian& angle, bool useTables = false);
    static float Tan(float angle, bool useTables = false) { return useTables ? TanTable(angle) : std::tan(angle); }
    static float Tan(const Radian& angle, bool useTables = false);
    ///@}

    /// Angle conversion: degrees * pi/180, radians * 180/pi.
    ///@{
    static float DegreesToRadians(float degrees) { return degrees * fDeg2Rad(); }
    static float RadiansToDegrees(float radians) { return radians * fRad2Deg(); }
    ///@}

    /// True for not-a-number (the one float that differs from itself).
    static bool isNaN(float value) { return value != value; }
    /// True when |b - a| <= tolerance (default: float's machine epsilon).
    static bool floatEqual(float a, float b, float tolerance = std::numeric_limits<float>::epsilon())
    {
        return std::fabs(b - a) <= tolerance;
    }

    /// Random numbers from the C library generator (rand), seeded by the application if at all:
    /// UnitRandom in [0, 1], RangeRandom in [low, high], SymmetricRandom in [-1, 1].
    ///@{
    static float UnitRandom();
    static float RangeRandom(float low, float high);
    static float SymmetricRandom();
    ///@}

    /// exp(-(x - offset)^2 / (2 scale^2)) / (scale sqrt(2 pi)).
    static float gaussianDistribution(float x, float offset = 0.0f, float scale = 1.0f);

    /// True when p lies inside the triangle a, b, c (in 3D: projected along the triangle's normal). Points
    /// on an edge and degenerate triangles count as inside (values within 1e-3 count as zero).
    ///@{
    static bool pointInTri2D(const Vector2& p, const Vector2& a, const Vector2& b, const Vector2& c);
    static bool pointInTri3D(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c,
                             const Vector3& normal);
    ///@}

    /// Face normals of the triangle p1, p2, p3 (counter-clockwise seen from the front): the cross
    /// product (p2 - p1) x (p3 - p1), and the plane (n.x, n.y, n.z, -n.p1) built on it.
    ///@{
    static Vector3 calculateBasicFaceNormal(const Vector3& p1, const Vector3& p2, const Vector3& p3);
    static Vector3 calculateBasicFaceNormalWithoutNormalize(const Vector3& p1, const Vector3& p2, const Vector3& p3);
    static Vector4 calculateFaceNormal(const Vector3& p1, const Vector3& p2, const Vector3& p3);
    static Vector4 calculateFaceNormalWithoutNormalize(const Vector3& p1, const Vector3& p2, const Vector3& p3);
    ///@}

    /// Unit tangent of a textured triangle, flipped so that tangent, binormal and normal agree in handedness.
    static Vector3 calculateTangentSpaceVector(const Vector3& p1, const Vector3& p2, const Vector3& p3, float t1u,
                                               float t1v, float t2u, float t2v, float t3u, float t3v);

    /// Intersection tests; a pair holds the hit flag and the distance along the ray ((false, 0) on a miss,
    /// except where said otherwise). The ray and plane test gives (t >= 0, t): a plane behind the origin
    /// gives its negative distance with the flag false.
    ///@{
    static std::pair<bool, float> intersects(const Ray& ray, const Plane& plane);
    /// Ray and sphere: inline, defined in Sphere.h (which a caller includes to have a sphere).
    HV_COMMON_INLINE_API static inline std::pair<bool, float> intersects(const Ray& ray, const Sphere& sphere,
                                                                         bool discardInside = true);
    static std::pair<bool, float> intersects(const Ray& ray, const AxisAlignedBox& box);
    static bool intersects(const Ray& ray, const AxisAlignedBox& box, float* d1, float* d2);
    static std::pair<bool, float> intersects(const Ray& ray, const Vector3& a, const Vector3& b, const Vector3& c,
                                             const Vector3& normal, bool positiveSide = true, bool negativeSide = true);
    static std::pair<bool, float> intersects(const Ray& ray, const Vector3& a, const Vector3& b, const Vector3& c,
                                             bool positiveSide = true, bool negativeSide = true);
    /// A ray that enters the volume only after it has left through another plane, passing beside it,
    /// keeps the entry distance with the flag false.
    static std::pair<bool, float> intersects(const Ray& ray, const std::list<Plane>& planes, bool normalIsOutside);
    static std::pair<bool, float> intersects(const Ray& ray, const std::vector<Plane>& planes, bool normalIsOutside);
    static bool intersects(const Sphere& sphere, const AxisAlignedBox& box);
    static bool intersects(const Plane& plane, const AxisAlignedBox& box);
    static bool intersects(const Sphere& sphere, const Plane& plane);
    ///@}

    /// The radius of the sphere about the origin that holds the box: the length of the vector of the
    /// largest absolute coordinates of its corners, per axis.
    static float boundingRadiusFromAABB(const AxisAlignedBox& box);

    /// Mirror through the plane n.p + d = 0 (unit normal (a, b, c)): rows (1 - 2a^2, -2ab, -2ac, -2ad),
    /// (-2ab, 1 - 2b^2, -2bc, -2bd), (-2ac, -2bc, 1 - 2c^2, -2cd), (0, 0, 0, 1).
    static Matrix4 buildReflectionMatrix(const Plane& plane);

    /// World-to-view matrix of a camera at position with orientation: upper 3x3 = R^T, translation
    /// -R^T * position; multiplied on the right by *reflectMatrix when one is given (view * reflect).
    static Matrix4 makeViewMatrix(const Vector3& position, const Quaternion& orientation,
                                  const Matrix4* reflectMatrix = nullptr);

protected:
    /// Fills entry i of both tables with sin and tan of 2*pi*i/size.
    void buildTrigTables();
    /// Table lookups of sin and tan: the angle wrapped into one turn, no interpolation; not-a-number
    /// without tables or for an infinite or not-a-number angle.
    ///@{
    static float SinTable(float angle);
    static float TanTable(float angle);
    ///@}

    /// The lookup tables and their size: entries per table, entries per radian, the sine and tangent values.
    ///@{
    static int mTrigTableSize;
    static float mTrigTableFactor; ///< entries per radian
    static float* mSinTable;
    static float* mTanTable;
    ///@}
};

} // namespace holvek::common

// Math returns and takes angles; the angle types come with it.
#include "holvek/common/Radian.h"
