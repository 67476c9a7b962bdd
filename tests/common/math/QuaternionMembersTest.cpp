// The members of Vector3, Matrix4 and Math that work with quaternions: shortest rotations, random
// deviation, rotation matrices, transform matrices and their inverses, decomposition, view matrices.

#include "QuaternionTestSupport.h"

#include "holvek/common/Math.h"
#include "holvek/common/Matrix4.h"
#include "holvek/common/Quaternion.h"
#include "holvek/common/Vector3.h"
#include "holvek/test/CaseName.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace holvek::common
{
namespace
{

using test::near;
using test::ROUNDING;
using test::sameRotation;

struct RotationToCase
{
    const char* name;
    Vector3 from;
    Vector3 to;
};

const RotationToCase ROTATION_TO_CASES[] = {
    {"x_to_y", Vector3::UNIT_X(), Vector3::UNIT_Y()},
    {"y_to_z", Vector3::UNIT_Y(), Vector3::UNIT_Z()},
    {"same_direction", Vector3(0, 0.6f, 0.8f), Vector3(0, 0.6f, 0.8f)},
    {"nearly_opposite", Vector3::UNIT_Z(), Vector3(0.01f, 0, -0.99995f)},
    {"opposite_without_fallback", Vector3(0, 0.6f, 0.8f), Vector3(0, -0.6f, -0.8f)},
};

struct Vector3RotationTo : testing::TestWithParam<RotationToCase>
{
};

TEST_P(Vector3RotationTo, TurnsTheVectorOntoTheDestination)
{
    const RotationToCase& c = GetParam();
    const Quaternion q = c.from.getRotationTo(c.to);
    EXPECT_NEAR(q.Norm(), 1, 4 * ROUNDING);
    // The nearly opposite case normalises a quaternion of length 0.007, which magnifies its rounding.
    EXPECT_TRUE(near(q * c.from, c.to, 2e-5f));
}

INSTANTIATE_TEST_SUITE_P(Cases, Vector3RotationTo, testing::ValuesIn(ROTATION_TO_CASES), holvek::test::CaseName());

TEST(Vector3RotationTo, OppositeVectorsTurnHalfWayAboutTheFallbackAxis)
{
    const Quaternion q = Vector3(1, 0, 0).getRotationTo(Vector3(-1, 0, 0), Vector3(0, 1, 0), 1e-6f);
    EXPECT_EQ(q, Quaternion(0, 0, 1, 0));
}

TEST(Vector3RotationTo, NotANumberGivesTheIdentity)
{
    const Vector3 broken(std::nanf(""), 0, 0);
    EXPECT_EQ(broken.getRotationTo(Vector3::UNIT_Y()), Quaternion::IDENTITY());
}

TEST(Vector3RotationTo, RandomPairsAreTurnedOntoEachOther)
{
    std::mt19937 generator = test::seededGenerator(41);
    for (int i = 0; i < 500; ++i)
    {
        const Vector3 from = test::randomUnitVector(generator);
        const Vector3 to = test::randomUnitVector(generator);
        const Quaternion q = from.getRotationTo(to);
        // Pairs closer than 0.1 to opposite are rare and cost a factor 10 in rounding at most.
        EXPECT_TRUE(near(q * from, to, 1e-5f));
        // The shortest rotation turns about the common normal, which stays where it is.
        const Vector3 normal = from.crossProduct(to);
        EXPECT_TRUE(near(q * normal, normal, 1e-5f));
    }
}

TEST(Vector3RandomDeviant, DeviatesByExactlyTheAngle)
{
    std::srand(4242);
    std::mt19937 generator = test::seededGenerator(42);
    for (int i = 0; i < 300; ++i)
    {
        const Vector3 v = test::randomUnitVector(generator);
        const float angle = test::uniform(generator, 0.05f, 3.0f);
        const Vector3 up = i % 2 == 0 ? Vector3::ZERO() : v.perpendicular();
        const Vector3 deviant = v.randomDeviant(Radian(angle), up);
        EXPECT_NEAR(deviant.length(), 1, 4 * ROUNDING);
        // angleBetween is acos of a rounded cosine: 1e-7 / sin(0.05) = 2e-6 at the smallest angle.
        EXPECT_NEAR(v.angleBetween(deviant).valueRadians(), angle, 1e-5f);
    }
}

TEST(Vector3RandomDeviant, SpreadsAroundTheVector)
{
    // Successive calls deviate in different directions: the axis is turned by a random angle.
    std::srand(4243);
    const Vector3 v = Vector3::UNIT_Z();
    const Vector3 first = v.randomDeviant(Radian(0.5f));
    bool differs = false;
    for (int i = 0; i < 10 && !differs; ++i)
        differs = !near(v.randomDeviant(Radian(0.5f)), first, 1e-3f);
    EXPECT_TRUE(differs);
}

TEST(Matrix4Quaternion, ConstructorHoldsTheRotationAndNothingElse)
{
    const Quaternion q(Radian(1.0f), Vector3(0, 0.6f, 0.8f));
    const Matrix4 m(q);
    Matrix3 upper;
    m.extract3x3Matrix(upper);
    EXPECT_EQ(upper, test::rotationMatrix(q));
    EXPECT_EQ(m.getTrans(), Vector3::ZERO());
    EXPECT_TRUE(m.isAffine());
    EXPECT_TRUE(sameRotation(m.extractQuaternion(), q, 2e-6f));
}

TEST(Matrix4Quaternion, ExtractQuaternionKeepsTheScaleOfTheMatrix)
{
    // A scaled matrix is not a rotation: the result is not normalised and not unit length.
    const Matrix4 doubled = Matrix4::getScale(2, 2, 2);
    EXPECT_GT(doubled.extractQuaternion().Norm(), 1.5f);
}

// A position in [-10, 10], a scale in [0.5, 2] per axis and a random rotation, with its matrix.
struct RandomPose
{
    Vector3 position;
    Vector3 scale;
    Quaternion orientation;
    Matrix4 matrix;

    explicit RandomPose(std::mt19937& generator)
        : position(test::randomVector(generator, -10, 10)), scale(test::randomVector(generator, 0.5f, 2.0f)),
          orientation(test::randomRotation(generator))
    {
        matrix.makeTransform(position, scale, orientation);
    }
};

TEST(Matrix4Quaternion, MakeTransformScalesThenRotatesThenTranslates)
{
    std::mt19937 generator = test::seededGenerator(43);
    for (int i = 0; i < 300; ++i)
    {
        const RandomPose pose(generator);
        const Vector3& position = pose.position;
        const Vector3& scale = pose.scale;
        const Quaternion& q = pose.orientation;
        const Matrix4& m = pose.matrix;
        const Vector3 p = test::randomVector(generator, -5, 5);
        // Values up to about 20: a few roundings of that size.
        EXPECT_TRUE(near(m * p, position + q * (scale * p), 1e-5f));
        EXPECT_TRUE(m.isAffine());
        const Matrix4 composed = Matrix4::getTrans(position) * Matrix4(q) * Matrix4::getScale(scale);
        EXPECT_TRUE(near(m, composed, 1e-6f));
    }
}

TEST(Matrix4Quaternion, InverseTransformDividesThePositionByTheScaleBeforeTurning)
{
    // t = -position = (-1, 0, 0); divided by the scale (-0.5, 0, 0); turned by -90 degrees about z.
    Matrix4 m;
    m.makeInverseTransform(Vector3(1, 0, 0), Vector3(2, 1, 1), Quaternion(Radian(Math::HALF_PI()), Vector3::UNIT_Z()));
    EXPECT_TRUE(near(m.getTrans(), Vector3(0, 0.5f, 0), ROUNDING));
}

TEST(Matrix4Quaternion, InverseTransformUndoesTheTransformForUniformScale)
{
    std::mt19937 generator = test::seededGenerator(44);
    for (int i = 0; i < 300; ++i)
    {
        const Vector3 position = test::randomVector(generator, -10, 10);
        const Vector3 scale(test::uniform(generator, 0.5f, 2.0f));
        const Quaternion q = test::randomRotation(generator);
        Matrix4 forward;
        forward.makeTransform(position, scale, q);
        Matrix4 backward;
        backward.makeInverseTransform(position, scale, q);
        // Translations up to 20 divided by scales down to 0.5: rounding of values up to 40.
        EXPECT_TRUE(near(backward * forward, Matrix4::IDENTITY(), 2e-5f));
        EXPECT_TRUE(near(backward, forward.inverse(), 2e-5f));
    }
}

TEST(Matrix4Quaternion, DecompositionRecoversPositionScaleAndOrientation)
{
    std::mt19937 generator = test::seededGenerator(45);
    for (int i = 0; i < 300; ++i)
    {
        const RandomPose pose(generator);
        Vector3 outPosition;
        Vector3 outScale;
        Quaternion outOrientation;
        pose.matrix.decomposition(outPosition, outScale, outOrientation);
        EXPECT_EQ(outPosition, pose.position);
        // Gram-Schmidt on columns of length up to 2: a few roundings of that size.
        EXPECT_TRUE(near(outScale, pose.scale, 4e-6f));
        EXPECT_TRUE(sameRotation(outOrientation, pose.orientation, 4e-6f));
    }
}

TEST(MathViewMatrix, TakesTheCameraToTheOriginLookingDownMinusZ)
{
    std::mt19937 generator = test::seededGenerator(46);
    for (int i = 0; i < 300; ++i)
    {
        const Vector3 position = test::randomVector(generator, -10, 10);
        const Quaternion q = test::randomRotation(generator);
        const Matrix4 view = Math::makeViewMatrix(position, q);
        // Rounding of positions up to 17 in size.
        EXPECT_TRUE(near(view * position, Vector3::ZERO(), 1e-5f));
        EXPECT_TRUE(near(view * (position + q * Vector3::NEGATIVE_UNIT_Z()), Vector3::NEGATIVE_UNIT_Z(), 1e-5f));
        Matrix4 camera;
        camera.makeTransform(position, Vector3::UNIT_SCALE(), q);
        EXPECT_TRUE(near(view, camera.inverse(), 1e-5f));
    }
}

TEST(MathViewMatrix, ReflectionActsBeforeTheView)
{
    const Vector3 position(1, 2, 3);
    const Quaternion q(Radian(0.7f), Vector3(0, 0.6f, 0.8f));
    const Matrix4 mirrorY = Matrix4::getScale(1, -1, 1);
    const Matrix4 reflected = Math::makeViewMatrix(position, q, &mirrorY);
    const Matrix4 view = Math::makeViewMatrix(position, q, nullptr);
    const Vector3 p(0.5f, 4, -2);
    EXPECT_TRUE(near(reflected * p, view * (mirrorY * p), 1e-5f));
}

} // namespace
} // namespace holvek::common
