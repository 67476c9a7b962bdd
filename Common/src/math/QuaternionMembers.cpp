// The members of Vector3, Matrix4 and Math that work with a Quaternion.
#include "holvek/common/Math.h"
#include "holvek/common/Matrix4.h"
#include "holvek/common/Quaternion.h"
#include "holvek/common/Vector3.h"

namespace holvek::common
{

namespace
{

Matrix3 rotationMatrix(const Quaternion& rotation)
{
    Matrix3 matrix;
    rotation.ToRotationMatrix(matrix);
    return matrix;
}

} // namespace

Quaternion Vector3::getRotationTo(const Vector3& dest, const Vector3& fallbackAxis, float threshold) const
{
    const Vector3 c = crossProduct(dest);
    Quaternion q(1.0f + dotProduct(dest), c.x, c.y, c.z);
    if (q.Norm() < threshold)
    {
        // Opposite vectors: every axis at right angles gives a half turn. Without a usable fallback
        // axis the half turn is taken about one chosen here instead of returning a zero quaternion.
        const Vector3 axis = fallbackAxis == Vector3::ZERO() ? perpendicular() : fallbackAxis;
        return Quaternion(0.0f, axis.x, axis.y, axis.z);
    }
    if (q.isNaN())
        return Quaternion::IDENTITY();
    q.normalise();
    return q;
}

Vector3 Vector3::randomDeviant(const Radian& angle, const Vector3& up) const
{
    const Vector3 axis = up == Vector3::ZERO() ? perpendicular() : up;
    // Turn the deviation axis by a random angle about this vector, then turn this vector about it.
    Quaternion q(Radian(Math::UnitRandom() * Math::TWO_PI()), *this);
    const Vector3 newUp = q * axis;
    q.FromAngleAxis(angle, newUp);
    return q * (*this);
}

Matrix4::Matrix4(const Quaternion& rotation) : Matrix4(rotationMatrix(rotation)) {}

Quaternion Matrix4::extractQuaternion() const
{
    Matrix3 upper;
    extract3x3Matrix(upper);
    return Quaternion(upper);
}

void Matrix4::makeTransform(const Vector3& position, const Vector3& scale, const Quaternion& orientation)
{
    // R * diag(scale): column c of the rotation times scale[c].
    const Matrix3 r = rotationMatrix(orientation);
    set(r.m[0][0] * scale.x, r.m[0][1] * scale.y, r.m[0][2] * scale.z, position.x, //
        r.m[1][0] * scale.x, r.m[1][1] * scale.y, r.m[1][2] * scale.z, position.y, //
        r.m[2][0] * scale.x, r.m[2][1] * scale.y, r.m[2][2] * scale.z, position.z, //
        0.0f, 0.0f, 0.0f, 1.0f);
}

void Matrix4::makeInverseTransform(const Vector3& position, const Vector3& scale, const Quaternion& orientation)
{
    const Vector3 invScale(1.0f / scale.x, 1.0f / scale.y, 1.0f / scale.z);
    const Quaternion invRotation = orientation.Inverse();
    // The reciprocal scale goes onto the negated position before the rotation; exact for uniform scale.
    const Vector3 t = invRotation * ((-position) * invScale);
    // diag(1 / scale) * R^-1: row r of the inverse rotation times invScale[r].
    const Matrix3 r = rotationMatrix(invRotation);
    set(invScale.x * r.m[0][0], invScale.x * r.m[0][1], invScale.x * r.m[0][2], t.x, //
        invScale.y * r.m[1][0], invScale.y * r.m[1][1], invScale.y * r.m[1][2], t.y, //
        invScale.z * r.m[2][0], invScale.z * r.m[2][1], invScale.z * r.m[2][2], t.z, //
        0.0f, 0.0f, 0.0f, 1.0f);
}

void Matrix4::decomposition(Vector3& position, Vector3& scale, Quaternion& orientation) const
{
    Matrix3 upper;
    extract3x3Matrix(upper);
    Matrix3 rotation;
    Vector3 shear;
    upper.QDUDecomposition(rotation, scale, shear);
    orientation = Quaternion(rotation);
    position = getTrans();
}

Matrix4 Math::makeViewMatrix(const Vector3& position, const Quaternion& orientation, const Matrix4* reflectMatrix)
{
    // The camera's inverse: rotation transposed, translation -R^T * position.
    const Matrix3 rt = rotationMatrix(orientation).Transpose();
    const Vector3 t = -(rt * position);
    Matrix4 view(rt.m[0][0], rt.m[0][1], rt.m[0][2], t.x, //
                 rt.m[1][0], rt.m[1][1], rt.m[1][2], t.y, //
                 rt.m[2][0], rt.m[2][1], rt.m[2][2], t.z, //
                 0.0f, 0.0f, 0.0f, 1.0f);
    if (reflectMatrix != nullptr)
        view = view.concatenate(*reflectMatrix);
    return view;
}

} // namespace holvek::common
