// Transform: defaults, field updates, matrices, composition, inverse and comparison.

#include "QuaternionTestSupport.h"

#include "holvek/common/Transform.h"
#include "holvek/test/CaseName.h"

#include <gtest/gtest.h>

#include <utility>

namespace holvek::common
{
namespace
{

using test::near;
using test::sameRotation;

// A pose with a random rotation, a position in [-10, 10] and the given scale, and a small velocity.
Transform randomTransform(std::mt19937& generator, const Vector3& scale)
{
    // C++ leaves the order in which these arguments are evaluated open, so one seed can give
    // different poses on different compilers. Checks must hold for the whole range and not for
    // particular draws.
    return Transform(test::randomVector(generator, -10, 10), scale, test::randomRotation(generator),
                     test::randomVector(generator, -1, 1),
                     Quaternion(Radian(test::uniform(generator, -0.5f, 0.5f)), test::randomUnitVector(generator)));
}

Vector3 uniformScale(std::mt19937& generator)
{
    // One draw serves all three axes. Three separate draws would give a non-uniform scale, for
    // which the inverse and composition tests do not hold.
    return Vector3(test::uniform(generator, 0.5f, 2.0f));
}

testing::AssertionResult isIdentity(const Transform& t, float tolerance)
{
    // Rotations go through sameRotation because a product may come out as (-1, 0, 0, 0), which is
    // also the identity rotation.
    if (near(t.getPosition(), Vector3::ZERO(), tolerance) && near(t.getScale(), Vector3::UNIT_SCALE(), tolerance) &&
        sameRotation(t.getOrientation(), Quaternion::IDENTITY(), tolerance) &&
        near(t.getLinearVelocity(), Vector3::ZERO(), tolerance) &&
        sameRotation(t.getAngularVelocity(), Quaternion::IDENTITY(), tolerance))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "position " << t.getPosition() << ", scale " << t.getScale()
                                       << ", orientation " << t.getOrientation() << ", linear velocity "
                                       << t.getLinearVelocity() << ", angular velocity " << t.getAngularVelocity();
}

// The neutral angular velocity is the identity quaternion, not zero, since it is kept as a
// rotation. The last check compares addresses: every call must return the same object.
TEST(Transform, DefaultIsTheSharedIdentity)
{
    const Transform t;
    EXPECT_EQ(t.getPosition(), Vector3::ZERO());
    EXPECT_EQ(t.getScale(), Vector3::UNIT_SCALE());
    EXPECT_EQ(t.getOrientation(), Quaternion::IDENTITY());
    EXPECT_EQ(t.getLinearVelocity(), Vector3::ZERO());
    EXPECT_EQ(t.getAngularVelocity(), Quaternion::IDENTITY());
    EXPECT_EQ(t, Transform::IDENTITY());
    EXPECT_EQ(&Transform::IDENTITY(), &Transform::IDENTITY());
}

TEST(Transform, IdentityComposedWithAnyTransformLeavesItUnchanged)
{
    std::mt19937 generator = test::seededGenerator(51);
    for (int i = 0; i < 100; ++i)
    {
        const Transform t = randomTransform(generator, test::randomVector(generator, 0.5f, 2.0f));
        // With the identity on the left the result must match exactly; on the right, rounding
        // within the tolerance of equals is allowed.
        EXPECT_EQ(Transform::IDENTITY() * t, t);
        EXPECT_TRUE((t * Transform::IDENTITY()).equals(t));
    }
}

TEST(Transform, UpdatesItsFields)
{
    Transform t;
    t.translate(Vector3(1, 2, 3));
    t.translate(Vector3(1, 0, 0));
    EXPECT_EQ(t.getPosition(), Vector3(2, 2, 3));

    t.setScale(Vector3(1, 2, 3));
    // scale multiplies the present scale, (1, 2, 3) * 2 = (2, 4, 6), whereas setScale replaces it.
    t.scale(2);
    EXPECT_EQ(t.getScale(), Vector3(2, 4, 6));

    // rotate appends in local axes, so the added rotation acts first, and keeps the result unit length.
    const Quaternion first(Radian(0.5f), Vector3::UNIT_X());
    const Quaternion second(Radian(0.7f), Vector3::UNIT_Z());
    // The length of 1.01 is deliberate: without renormalising, the product would stay one percent
    // too long and miss both tolerances below.
    t.setOrientation(first * 1.01f);
    t.rotate(second);
    EXPECT_NEAR(t.getOrientation().Norm(), 1, 1e-6f);
    EXPECT_TRUE(near(t.getOrientation(), first * second, 2e-6f));

    t.setLinearVelocity(Vector3(0, 0, 1));
    t.setAngularVelocity(second);
    EXPECT_EQ(t.getLinearVelocity(), Vector3(0, 0, 1));
    EXPECT_EQ(t.getAngularVelocity(), second);
}

TEST(Transform, MatrixMapsALocalPointLikeThePose)
{
    std::mt19937 generator = test::seededGenerator(52);
    for (int i = 0; i < 200; ++i)
    {
        const Transform t = randomTransform(generator, test::randomVector(generator, 0.5f, 2.0f));
        const Vector3 p = test::randomVector(generator, -5, 5);
        // Values up to about 20: a few roundings of that size.
        EXPECT_TRUE(near(t.getMatrix() * p, t.getPosition() + t.getOrientation() * (t.getScale() * p), 1e-5f));
        // The velocity matrix carries no scale, so p is only turned and moved.
        EXPECT_TRUE(near(t.getVelocityMatrix() * p, t.getLinearVelocity() + t.getAngularVelocity() * p, 1e-5f));
    }
}

TEST(Transform, CompositionMapsThroughTheChildThenTheParent)
{
    std::mt19937 generator = test::seededGenerator(53);
    for (int i = 0; i < 200; ++i)
    {
        // The parent's scale must be uniform for the composition to stay of the form scale, rotate, move.
        const Transform parent = randomTransform(generator, uniformScale(generator));
        // The child may have a different scale per axis, because its scale acts first, along its
        // own local axes.
        const Transform child = randomTransform(generator, test::randomVector(generator, 0.5f, 2.0f));
        const Transform composed = parent * child;
        const Vector3 p = test::randomVector(generator, -5, 5);
        // Positions up to about 60 after two poses: a few roundings of that size.
        EXPECT_TRUE(near(composed.getMatrix() * p, parent.getMatrix() * (child.getMatrix() * p), 5e-5f));
        // Velocities compose like poses without scale. The values stay near 10 instead of 60,
        // hence the tighter tolerance.
        EXPECT_TRUE(near(composed.getVelocityMatrix() * p, parent.getVelocityMatrix() * (child.getVelocityMatrix() * p),
                         2e-5f));
    }
}

// Undoing scale-then-rotate means rotating back and then dividing by the scale. That can be
// written as scale-then-rotate again only if the scale is the same on all axes, so non-uniform
// scales are left out. Even rounds use scale 1, odd rounds a random uniform one.
TEST(Transform, ComposingWithTheInverseGivesTheIdentityForUniformScale)
{
    std::mt19937 generator = test::seededGenerator(54);
    for (int i = 0; i < 300; ++i)
    {
        const bool unitScale = i % 2 == 0;
        const Transform t = randomTransform(generator, unitScale ? Vector3::UNIT_SCALE() : uniformScale(generator));
        SCOPED_TRACE(unitScale ? "unit scale" : "uniform scale");
        // Positions up to 10 divided by scales down to 0.5 and turned twice: roundings of values up to 20.
        EXPECT_TRUE(isIdentity(t * t.inverse(), 2e-5f));
        EXPECT_TRUE(isIdentity(t.inverse() * t, 2e-5f));
    }
}

TEST(Transform, InverseGivesWhatTheRouteThroughTheInverseMatricesGives)
{
    std::mt19937 generator = test::seededGenerator(57);
    for (int i = 0; i < 300; ++i)
    {
        const Transform t = randomTransform(generator, test::randomVector(generator, 0.5f, 2.0f));
        Matrix4 pose, velocity;
        pose.makeInverseTransform(t.getPosition(), t.getScale(), t.getOrientation());
        velocity.makeInverseTransform(t.getLinearVelocity(), Vector3::UNIT_SCALE(), t.getAngularVelocity());
        const Transform expected(pose, velocity);
        const Transform inverse = t.inverse();
        // The translations are the same expressions: the same bits.
        EXPECT_EQ(inverse.getPosition(), expected.getPosition());
        EXPECT_EQ(inverse.getLinearVelocity(), expected.getLinearVelocity());
        // Scales up to 2 and unit quaternions, each rounded a few times on the matrix route: within
        // a few units in the last place of 2 (2.4e-7 each), and the same sign.
        EXPECT_TRUE(near(inverse.getScale(), expected.getScale(), 1e-6f)) << i;
        for (const auto& [a, b] : {std::pair{inverse.getOrientation(), expected.getOrientation()},
                                   std::pair{inverse.getAngularVelocity(), expected.getAngularVelocity()}})
        {
            EXPECT_NEAR(a.w, b.w, 1e-6f) << i;
            EXPECT_NEAR(a.x, b.x, 1e-6f) << i;
            EXPECT_NEAR(a.y, b.y, 1e-6f) << i;
            EXPECT_NEAR(a.z, b.z, 1e-6f) << i;
        }
    }
}

TEST(Transform, InverseOfAScaledPoseTurnsBackByTheSameRotation)
{
    // A matrix scaled by 2 is no rotation matrix: its quaternion must be taken from the unscaled rows.
    const Quaternion q(Radian(1.2f), Vector3(0.6f, 0, 0.8f));
    const Transform t(Vector3(1, 2, 3), Vector3(2, 2, 2), q);
    const Transform inverse = t.inverse();
    EXPECT_TRUE(near(inverse.getScale(), Vector3(0.5f, 0.5f, 0.5f), 1e-6f));
    EXPECT_TRUE(sameRotation(inverse.getOrientation(), q.UnitInverse(), 2e-6f));
}

TEST(Transform, MatricesConvertBackToTheSameTransform)
{
    std::mt19937 generator = test::seededGenerator(55);
    for (int i = 0; i < 200; ++i)
    {
        const Transform t = randomTransform(generator, uniformScale(generator));
        const Transform back(t.getMatrix(), t.getVelocityMatrix());
        EXPECT_TRUE(back.equals(t)) << "position " << back.getPosition() << ", scale " << back.getScale()
                                    << ", orientation " << back.getOrientation();
        // Checked separately because 1e-6 is much stricter than the 0.001 that equals allows.
        EXPECT_NEAR(back.getOrientation().Norm(), 1, 1e-6f);
    }
}

// Each field moved by 0.01 on its own is noticed; moved by 1e-4, well inside the tolerance of 0.001,
// it is not.
struct EqualsCase
{
    const char* name;
    // Changes one field of t in place by the given amount. A plain function pointer suffices as
    // the lambdas in the table capture nothing.
    void (*change)(Transform& t, float amount);
};

// A turn by 4a moves the quaternion by an angle of only 2a, as it holds half angles. The amount
// 0.01 thus gives 0.02 and 1e-4 gives 2e-4, on either side of the tolerance of 0.001.
const EqualsCase EQUALS_CASES[] = {
    {"position", [](Transform& t, float a) { t.translate(Vector3(0, a, 0)); }},
    {"scale", [](Transform& t, float a) { t.setScale(t.getScale() + Vector3(0, 0, a)); }},
    {"orientation", [](Transform& t, float a)
     { t.setOrientation(t.getOrientation() * Quaternion(Radian(4 * a), Vector3::UNIT_Y())); }},
    {"linear_velocity", [](Transform& t, float a) { t.setLinearVelocity(t.getLinearVelocity() + Vector3(a, 0, 0)); }},
    {"angular_velocity", [](Transform& t, float a)
     { t.setAngularVelocity(t.getAngularVelocity() * Quaternion(Radian(4 * a), Vector3::UNIT_X())); }},
};

struct TransformEquals : testing::TestWithParam<EqualsCase>
{
};

TEST_P(TransformEquals, NoticesEachFieldOnItsOwn)
{
    // The rotations lie about other axes than the turns in the table, so even the small change
    // makes a zero component non-zero, about 2e-4, and the exact comparison sees it.
    const Transform base(Vector3(1, 2, 3), Vector3(1, 2, 1), Quaternion(Radian(0.3f), Vector3::UNIT_Z()),
                         Vector3(0.1f, 0, 0), Quaternion(Radian(0.1f), Vector3::UNIT_Y()));
    Transform small = base;
    GetParam().change(small, 1e-4f);
    EXPECT_TRUE(base.equals(small));
    EXPECT_FALSE(base == small);

    Transform large = base;
    GetParam().change(large, 0.01f);
    EXPECT_FALSE(base.equals(large));
    EXPECT_TRUE(base != large);
}

INSTANTIATE_TEST_SUITE_P(Cases, TransformEquals, testing::ValuesIn(EQUALS_CASES), holvek::test::CaseName());

TEST(Transform, EqualsAcceptsTheNegatedQuaternionOfTheSameRotation)
{
    const Quaternion q(Radian(0.3f), Vector3::UNIT_Z());
    const Transform a(Vector3(1, 2, 3), Vector3::UNIT_SCALE(), q);
    // Negating all four components leaves the rotation as it was, but operator== compares the
    // components and so tells the two apart.
    const Transform b(Vector3(1, 2, 3), Vector3::UNIT_SCALE(), -q);
    EXPECT_TRUE(a.equals(b));
    EXPECT_FALSE(a == b);
}

// A derived pose, as an application might keep one, is destroyed through the base.
struct NamedTransform : Transform
{
    // The flag belongs to the caller and must outlive the object, since the destructor writes to
    // it.
    explicit NamedTransform(bool* destroyed) : m_destroyed(destroyed) {}
    // override compiles only while the base destructor is virtual, which deleting through a
    // Transform pointer requires.
    ~NamedTransform() override { *m_destroyed = true; }
    bool* m_destroyed;
};

TEST(Transform, DerivedPosesAreDestroyedThroughTheBase)
{
    bool destroyed = false;
    Transform* t = new NamedTransform(&destroyed);
    delete t;
    EXPECT_TRUE(destroyed);
}

} // namespace
} // namespace holvek::common
