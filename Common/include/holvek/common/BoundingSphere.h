#pragma once

#include "holvek/common/Bounds.h"
#include "holvek/common/CommonExport.h"
#include "holvek/common/Vector3.h"

#include <iosfwd>

namespace holvek::common
{

class BoundingBox;

/// A bounding ball: center and radius. A new sphere is empty (its center and radius are zero until set).
///
/// Thread safety: a value with virtual queries: any thread; one object is shared between threads
/// only for reading.
class HV_COMMON_API BoundingSphere : public Bounds
{
public:
    /// Empty, centre at the origin, radius 0.
    BoundingSphere();
    /// A finite sphere.
    BoundingSphere(const Vector3& center, float radius);
    /// Copies and destroys as a value.
    ///@{
    BoundingSphere(const BoundingSphere& other) = default;
    ~BoundingSphere() override;
    ///@}

    /// Centre and radius; each setter makes the sphere finite (not empty, not infinite).
    ///@{
    void setCenter(const Vector3& center)
    {
        m_center = center;
        m_empty = false;
        m_infinite = false;
    }
    void setRadius(float radius)
    {
        m_radius = radius;
        m_empty = false;
        m_infinite = false;
    }
    const Vector3& getCenter() const { return m_center; }
    float getRadius() const { return m_radius; }
    ///@}

    /// center = pose.getMatrix() * center, radius scaled by the largest component of the scale.
    /// Empty and infinite spheres stay as they are.
    void transform(const Transform& pose) override;
    /// For a unit ray direction: true when the origin is inside or the ray runs towards the sphere and
    /// meets it.
    bool intersect(const Ray& ray) const override;

    /// An empty or infinite source makes this empty or infinite; otherwise this becomes finite with the
    /// source's values (from a box, its centre and half its diagonal).
    ///@{
    virtual BoundingSphere& operator=(const BoundingBox& box);
    virtual BoundingSphere& operator=(const BoundingSphere& other);
    ///@}

    /// Spheres are equal when both are empty, both infinite, or both finite with the same center and
    /// radius. A sphere never equals a box.
    ///@{
    virtual bool operator==(const BoundingBox& box) const;
    virtual bool operator==(const BoundingSphere& other) const;
    virtual bool operator!=(const BoundingBox& box) const;
    virtual bool operator!=(const BoundingSphere& other) const;
    ///@}

    /// Grows to hold the other volume. A box is taken corner by corner, so the result depends on the
    /// corner order and need not be the smallest sphere.
    ///@{
    virtual void combine(const BoundingBox& box);
    virtual void combine(const BoundingSphere& other);
    ///@}

    /// Touching counts; an empty volume meets nothing, an infinite one everything that is not empty.
    ///@{
    bool intersect(const BoundingBox& box) const;
    bool intersect(const BoundingSphere& other) const;
    ///@}

private:
    Vector3 m_center;
    float m_radius;
};

/// Writes "BoundingSphere(empty)", "BoundingSphere(infinite)" or "BoundingSphere(center=" center
/// ", radius=" radius ")".
/// \relates BoundingSphere
HV_COMMON_API std::ostream& operator<<(std::ostream& stream, const BoundingSphere& sphere);

} // namespace holvek::common
